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
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    CHECKER, DATA_FILES, MAIN_MENU, PROGRAM, RECORD_LENGTH, VocaboloTest, add_entry, answer,
    control, node, record)

DISK_FULL = "Disk full. No recovery possible. Program aborting."


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
@unittest.skipUnless(os.access(CHECKER, os.X_OK), "vocabolo-check is not built")
class FaultsTest(VocaboloTest):
    def files(self):
        return {name: self.read(name) for name in DATA_FILES if os.path.exists(self.path(name))}

    def check(self):
        return subprocess.run([CHECKER, self.dir], capture_output=True, text=True, timeout=30)

    def test_a_second_copy_is_refused_and_the_first_goes_on(self):
        first = self.start([PROGRAM])
        add_entry(first, "house", "casa")
        first.wait_for(MAIN_MENU)
        first.wait_for("     1 WORDS")
        before = self.files()

        second = subprocess.run([PROGRAM], cwd=self.dir, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        self.assertNotEqual(second.returncode, 0)
        self.assertEqual(second.stdout, "", "nothing was drawn")
        found = re.fullmatch(r"vocabolo: the dictionary in (.*) is in use by vocabolo "
                             r"\(pid (\d+)\)\n", second.stderr)
        self.assertIsNotNone(found, second.stderr)
        self.assertEqual(found.group(1), os.path.realpath(self.dir))
        with open(f"/proc/{found.group(2)}/comm") as comm:
            self.assertEqual(comm.read().strip(), "vocabolo")
        self.assertEqual(self.files(), before, "the second copy wrote nothing")

        # The first still works, and its files stay whole.
        add_entry(first, "dog", "cane")
        first.wait_for("     2 WORDS")
        first.wait_for(MAIN_MENU)
        answer(first, "e")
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
        answer(third, "e")
        self.assertEqual(third.wait_for_exit(), 0)

    def test_a_size_limit_ends_an_add_as_a_full_disk_and_leaves_it_whole(self):
        # Two entries: the entry file is 936 bytes, and a limit of two 512-byte
        # blocks stops the third at the first write that lengthens it.
        self.write("VOCABOLO.ISI", node(0, 2, "apple") + node(0, 0, "bread"))
        self.write("VOCABOLO.MAP", control(1, 2, 2))
        self.write("VOCABOLO.DAT", record("apple", "mela") + record("bread", "pane"))
        before = self.files()

        command = f"ulimit -f 2 && exec {shlex.quote(PROGRAM)}"
        tmux = self.start(["sh", "-c", command])
        tmux.wait_for("     2 WORDS")
        add_entry(tmux, "cheese", "formaggio")
        screen = tmux.wait_until(lambda s: "EXIT:" in s, what="the program to end")
        self.assertIn(DISK_FULL, screen)
        self.assertIn("EXIT:74", screen, "a failed write")
        self.assertIn("vocabolo: writing VOCABOLO.DAT: File too large", screen.replace("\n", ""),
                      "the last words name the file")

        self.assertEqual(self.files(), before, "the Add was not made, and nothing else changed")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "VOCABOLO.JNL")))
        checked = self.check()
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertIn("The dictionary is whole: 2 entries.", checked.stdout)

        # Without the limit the same Add goes through.
        again = self.start([PROGRAM])
        add_entry(again, "cheese", "formaggio")
        again.wait_for("     3 WORDS")
        again.wait_for(MAIN_MENU)
        answer(again, "e")
        self.assertEqual(again.wait_for_exit(), 0)
        self.assertEqual(len(self.read("VOCABOLO.DAT")), 3 * RECORD_LENGTH)
        checked = self.check()
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertIn("The dictionary is whole: 3 entries.", checked.stdout)


if __name__ == "__main__":
    unittest.main()
