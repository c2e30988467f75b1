"""The filing program in a real terminal: the built vocabolo driven in tmux.

It starts in a prepared directory (the title screen, then the entry screen),
shows help on Escape, edits an answer with Backspace sent as byte 127, adds,
gets and deletes entries, ends with status 0 and leaves the terminal as it
found it. The dictionary's files are then read here byte by byte, without
any of the program's code.
"""

import os
import shutil
import struct
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import RESTORED_MODES, TmuxSession, report_after, tmux_available  # noqa: E402

BUILD = os.environ.get("VOCABOLO_BUILD_DIR", "")
PROGRAM = os.path.join(BUILD, "bin", "vocabolo")
TITLE_SCREEN = os.path.join(BUILD, "bin", "USR.SCR")
MAIN_MENU = "<A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program:"

RECORD_LENGTH = 468
FIELD_WIDTHS = (20, 20, 20, 68, 68, 68, 68, 68, 68)


def fields_of(record):
    fields, offset = [], 0
    for width in FIELD_WIDTHS:
        fields.append(record[offset:offset + width].decode("cp437"))
        offset += width
    return fields


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
class FilingTest(unittest.TestCase):
    def setUp(self):
        workdir = tempfile.TemporaryDirectory(prefix="vocabolo-e2e-")
        self.addCleanup(workdir.cleanup)
        self.dir = workdir.name
        shutil.copy(TITLE_SCREEN, self.dir)
        self.tmux = TmuxSession(report_after([PROGRAM]), cwd=self.dir,
                                env={"LANG": "C.UTF-8"}, term="xterm-256color")
        self.tmux.start()
        self.addCleanup(self.tmux.kill)

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def menu(self):
        self.tmux.wait_for(MAIN_MENU)

    def answer(self, text):
        self.tmux.send_text(text)
        self.tmux.send_keys("Enter")

    def add(self, *fields):
        self.menu()
        self.answer("a")
        self.tmux.wait_for("Press the BACKSPACE key at the beginning of a field to back up.")
        for i in range(9):
            self.answer(fields[i] if i < len(fields) else "")

    def end(self):
        self.menu()
        self.answer("e")
        self.assertEqual(self.tmux.wait_for_exit(), 0)
        modes = self.tmux.terminal_modes()
        for mode in RESTORED_MODES:
            self.assertIn(mode, modes)

    def test_title_then_entry_screen_help_and_end(self):
        self.tmux.wait_for("E N G L I S H   -   I T A L I A N   -   E N G L I S H")
        self.menu()
        today = time.strftime("%m/%d/%y")
        self.assertEqual(self.tmux.row(1)[3:53], f" DATE: {today}        ENGLISH - ITALIAN - ENGLISH")
        self.assertEqual(self.tmux.row(1)[61:73], "     0 WORDS")
        self.assertEqual(self.tmux.row(2).rstrip(), " " * 34 + "VOCABOLARI")
        self.assertIn("AS USED IN ENGLISH PHRASES", self.tmux.row(8))
        self.assertEqual(self.tmux.row(5)[3:6], "╔══")

        self.tmux.send_keys("Escape")
        self.tmux.wait_for("Add - Create a record and add to the data file")
        self.assertIn("(press any key to continue...)", self.tmux.row(14))
        self.tmux.send_text("x")
        self.tmux.wait_until(lambda screen: "(press any key" not in screen, what="the help closed")
        self.assertIn("AS USED IN ITALIAN PHRASES", self.tmux.row(13))
        self.assertFalse(os.path.exists(os.path.join(self.dir, "$$$$$$$$.$$$")))
        for name in ("VOCABOLO.DAT", "VOCABOLO.ISI", "VOCABOLO.MAP"):
            self.assertEqual(self.read(name), b"", name)
        self.end()

    def test_backspace_sent_as_127_edits_the_answer(self):
        self.menu()
        self.tmux.send_text("x")
        self.tmux.send_bytes(b"\x7f")
        self.tmux.send_text("e")
        self.tmux.send_keys("Enter")
        self.assertEqual(self.tmux.wait_for_exit(), 0)

    def test_add_get_delete_then_the_files_byte_by_byte(self):
        self.add("house", "casa", "kasa", "This is my house.", "", "Questa e la mia casa.")
        self.add("dog", "cane", "kahneh")
        self.menu()
        self.assertEqual(self.tmux.row(1)[61:73], "     2 WORDS")

        self.answer("g")
        self.answer("house")
        self.tmux.wait_for("This record is match number 1 ...")
        self.assertEqual(self.tmux.row(6)[5:25], "house".ljust(20))
        self.assertEqual(self.tmux.row(6)[29:49], "casa".ljust(20))
        self.assertIn("This is my house.", self.tmux.row(10))
        self.answer("d")
        self.tmux.wait_for("Are You Sure you want to DELETE (Y/N)")
        self.answer("y")
        self.menu()
        self.assertEqual(self.tmux.row(1)[61:73], "     1 WORDS")
        self.end()

        control = self.read("VOCABOLO.MAP")
        self.assertEqual(len(control), 56)
        root, nodes_used, active = struct.unpack("<hhh", control[:6])
        self.assertEqual((root, nodes_used, active), (2, 2, 1))

        index = self.read("VOCABOLO.ISI")
        self.assertEqual(len(index), 50)
        left, right, key, status = struct.unpack("<hh20sc", index[:25])
        self.assertEqual((key.decode("cp437"), status), ("house".ljust(20), b"D"))
        left, right, key, status = struct.unpack("<hh20sc", index[25:50])
        self.assertEqual((left, right, key.decode("cp437"), status), (0, 0, "dog".ljust(20), b"A"))

        data = self.read("VOCABOLO.DAT")
        self.assertEqual(len(data), 2 * RECORD_LENGTH)
        self.assertEqual(data[:RECORD_LENGTH], bytes(RECORD_LENGTH))
        dog = fields_of(data[RECORD_LENGTH:])
        self.assertEqual(dog[:3], ["dog".ljust(20), "cane".ljust(20), "kahneh".ljust(20)])
        self.assertEqual(dog[3:], [" " * 68] * 6)


if __name__ == "__main__":
    unittest.main()
