"""The filing program in a real terminal: the built vocabolo driven in tmux.

It starts in a prepared directory (the title screen, then the entry screen),
shows help on Escape, edits an answer with Backspace sent as byte 127, adds,
gets and deletes entries, ends with status 0 and leaves the terminal as it
found it. The dictionary's files are then read here byte by byte, without
any of the program's code.
"""

import os
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import RESTORED_MODES, tmux_available  # noqa: E402
from vocabolo_e2e import (ADD_PROMPT, MAIN_MENU, PROGRAM, RECORD_LENGTH, VocaboloTest,  # noqa: E402
                          fields_of)


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
class FilingTest(VocaboloTest):
    def setUp(self):
        super().setUp()
        self.start()

    def menu(self):
        self.tmux.wait_for(MAIN_MENU)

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

    def test_a_paste_into_a_full_field_does_not_freeze_the_screen(self):
        # 480 of these keys are refused; a refusal tone of one tick each would
        # hold the screen for 26 s.
        self.menu()
        self.answer("a")
        self.tmux.wait_for(ADD_PROMPT)
        pasted = "abcdefghijklmnopqrstuvwxy" * 20
        self.tmux.send_text(pasted)
        self.tmux.wait_until(lambda screen: screen.split("\n")[5][5:25] == pasted[:20],
                             what="the key field filled")
        for _ in range(9):
            self.tmux.send_keys("Enter")
        self.tmux.wait_until(lambda screen: "     1 WORDS" in screen.split("\n")[0],
                             what="the entry stored")
        self.assertEqual(self.read("VOCABOLO.DAT")[:20], pasted[:20].encode())
        self.end()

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
