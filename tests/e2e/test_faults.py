"""Faults in a real terminal: the built vocabolo driven in tmux.

A second vocabolo started on the same directory is refused with a clear
line on standard error before it touches anything, and the first goes on
working. A vocabolo started under a file-size limit (ulimit -f, which makes a
write fail as a full disk does) ends an Add with "Disk full. No recovery
possible. Program aborting." and leaves files that vocabolo-check finds whole.
The tests run as root, so a file's permissions cannot make it fail.
"""

import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import TmuxSession, report_after, tmux_available  # noqa: E402

BUILD = os.environ.get("VOCABOLO_BUILD_DIR", "")
PROGRAM = os.path.join(BUILD, "bin", "vocabolo")
CHECKER = os.path.join(BUILD, "bin", "vocabolo-check")
TITLE_SCREEN = os.path.join(BUILD, "bin", "USR.SCR")
MAIN_MENU = "<A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program:"
DISK_FULL = "Disk full. No recovery possible. Program aborting."
RECORD_LENGTH = 468
FIELD_WIDTHS = (20, 20, 20, 68, 68, 68, 68, 68, 68)
DATA_FILES = ("VOCABOLO.DAT", "VOCABOLO.ISI", "VOCABOLO.MAP")


def node(left, right, key, status=b"A"):
    return struct.pack("<hh", left, right) + key.encode("cp437").ljust(20) + status


def record(*fields):
    texts = [(fields[i] if i < len(fields) else "").encode("cp437").ljust(w)[:w]
             for i, w in enumerate(FIELD_WIDTHS)]
    return b"".join(texts)


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
@unittest.skipUnless(os.access(CHECKER, os.X_OK), "vocabolo-check is not built")
class FaultsTest(unittest.TestCase):
    def setUp(self):
        workdir = tempfile.TemporaryDirectory(prefix="vocabolo-e2e-")
        self.addCleanup(workdir.cleanup)
        self.dir = workdir.name
        shutil.copy(TITLE_SCREEN, self.dir)

    def start(self, argv):
        tmux = TmuxSession(report_after(argv), cwd=self.dir, env={"LANG": "C.UTF-8"},
                           term="xterm-256color")
        tmux.start()
        self.addCleanup(tmux.kill)
        return tmux

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def files(self):
        return {name: self.read(name) for name in DATA_FILES
                if os.path.exists(os.path.join(self.dir, name))}

    def answer(self, tmux, text):
        tmux.send_text(text)
        tmux.send_keys("Enter")

    def add(self, tmux, *fields):
        tmux.wait_for(MAIN_MENU)
        self.answer(tmux, "a")
        tmux.wait_for("Press the BACKSPACE key at the beginning of a field to back up.")
        for i in range(9):
            self.answer(tmux, fields[i] if i < len(fields) else "")

    def check(self):
        return subprocess.run([CHECKER, self.dir], capture_output=True, text=True, timeout=30)

    def test_a_second_copy_is_refused_and_the_first_goes_on(self):
        first = self.start([PROGRAM])
        self.add(first, "house", "casa")
        first.wait_for(MAIN_MENU)
        first.wait_for("     1 WORDS")
        before = self.files()

        second = subprocess.run([PROGRAM], cwd=self.dir, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        self.assertNotEqual(second.returncode, 0)
        self.assertEqual(second.stdout, "", "nothing was drawn")
        found = re.fullmatch(r"vocabolo: the dictionary in (.*) is in use by another vocabolo "
                             r"\(pid (\d+)\)\n", second.stderr)
        self.assertIsNotNone(found, second.stderr)
        self.assertEqual(found.group(1), os.path.realpath(self.dir))
        with open(f"/proc/{found.group(2)}/comm") as comm:
            self.assertEqual(comm.read().strip(), "vocabolo")
        self.assertEqual(self.files(), before, "the second copy wrote nothing")

        # The first still works, and its files stay whole.
        self.add(first, "dog", "cane")
        first.wait_for("     2 WORDS")
        first.wait_for(MAIN_MENU)
        self.answer(first, "e")
        self.assertEqual(first.wait_for_exit(), 0)
        index = self.read("VOCABOLO.ISI")
        self.assertEqual(index[25 + 4:25 + 24].decode("cp437"), "dog".ljust(20))
        checked = self.check()
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertIn("The dictionary is whole: 2 entries.", checked.stdout)

        # With the first gone, a new one starts.
        third = self.start([PROGRAM])
        third.wait_for("     2 WORDS")
        third.wait_for(MAIN_MENU)
        self.answer(third, "e")
        self.assertEqual(third.wait_for_exit(), 0)

    def test_a_size_limit_ends_an_add_as_a_full_disk_and_leaves_it_whole(self):
        # Two entries: the entry file is 936 bytes, and a limit of two 512-byte
        # blocks stops the third at the first write that lengthens it.
        self.write("VOCABOLO.ISI", node(0, 2, "apple") + node(0, 0, "bread"))
        self.write("VOCABOLO.MAP", struct.pack("<hhh", 1, 2, 2) + bytes(50))
        self.write("VOCABOLO.DAT", record("apple", "mela") + record("bread", "pane"))
        before = self.files()

        command = f"ulimit -f 2 && exec {shlex.quote(PROGRAM)}"
        tmux = self.start(["sh", "-c", command])
        tmux.wait_for("     2 WORDS")
        self.add(tmux, "cheese", "formaggio")
        screen = tmux.wait_until(lambda s: "EXIT:" in s, what="the program to end")
        self.assertIn(DISK_FULL, screen)
        self.assertIn("EXIT:0", screen)
        self.assertIn("vocabolo: writing VOCABOLO.DAT: File too large", screen.replace("\n", ""),
                      "the last words name the file")

        self.assertEqual(self.files(), before, "the Add was not made, and nothing else changed")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "VOCABOLO.JNL")))
        checked = self.check()
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertIn("The dictionary is whole: 2 entries.", checked.stdout)

        # Without the limit the same Add goes through.
        again = self.start([PROGRAM])
        self.add(again, "cheese", "formaggio")
        again.wait_for("     3 WORDS")
        again.wait_for(MAIN_MENU)
        self.answer(again, "e")
        self.assertEqual(again.wait_for_exit(), 0)
        self.assertEqual(len(self.read("VOCABOLO.DAT")), 3 * RECORD_LENGTH)
        checked = self.check()
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertIn("The dictionary is whole: 3 entries.", checked.stdout)


if __name__ == "__main__":
    unittest.main()
