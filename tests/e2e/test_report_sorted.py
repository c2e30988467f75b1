"""The sorted report in a real terminal: the built vocabolo runs the built
zsort beside it.

Entries are added through the Add screen; then P opens the DICTIONARY PRINT
SCREEN, an anywhere search is sorted on the Italian word and printed in
reverse, and N declines another copy. The printer file LPT1.TXT is read here
byte by byte, the job file the report wrote is checked, and the sorted list
must be gone. D goes back to the entry screen and E ends the program with
status 0.
"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    COPY_QUESTION, DIRECTION_QUESTION, FIELD_QUESTION, MAIN_MENU, PRINTER_FILE, PROGRAM,
    REPORT_MENU, REPORT_SEARCH_KIND, SORT_QUESTION, ZSORT, VocaboloTest, answer_prompts,
    printed_entry, printed_header)

# In record order. "ca" is in all but bread: casa, because, cat, car.
ENTRIES = (
    ("house", "casa", "haus"),
    ("bread", "pane", "bred"),
    ("why", "perche", "uai", "because I said so"),
    ("cat", "gatto", "kat"),
    ("car", "macchina", "kar"),
)
# By the Italian word in reverse: perche, macchina, gatto, casa.
REVERSE_BY_ITALIAN = (2, 4, 3, 0)
FIELD_2_JOB = b"VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 20 \r\n"


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
@unittest.skipUnless(os.access(ZSORT, os.X_OK), "zsort is not built")
class SortedReportTest(VocaboloTest):
    def setUp(self):
        super().setUp()
        self.start()

    def test_an_anywhere_search_sorted_on_the_italian_word_in_reverse(self):
        for entry in ENTRIES:
            self.add(*entry)
        answer_prompts(self.tmux, (MAIN_MENU, "p"), (REPORT_MENU, "s"), (REPORT_SEARCH_KIND, "a"),
                       ("Type search string:", "ca"), (SORT_QUESTION, "y"))
        today = time.strftime("%m/%d/%y")
        self.tmux.wait_for(FIELD_QUESTION)
        # The sortable fields are numbered in their boxes.
        self.assertEqual(self.tmux.row(6)[5:25], "1" + "." * 19)
        self.assertEqual(self.tmux.row(6)[29:49], "2" + "." * 19)
        self.assertEqual(self.tmux.row(6)[53:73], "3" + "." * 19)
        self.answer("2")
        self.tmux.wait_for(DIRECTION_QUESTION)
        self.assertEqual(self.read("ZSORTJOB.CMD"), FIELD_2_JOB)
        self.assertIsNotNone(self.read("SRTDLIST.FW3"))
        self.answer("r")

        self.tmux.wait_for(COPY_QUESTION)
        printed = printed_header(today) + b"".join(printed_entry(*ENTRIES[i]) for i in REVERSE_BY_ITALIAN)
        self.assertEqual(self.read(PRINTER_FILE), printed)
        self.answer("n")
        self.tmux.wait_until(lambda screen: COPY_QUESTION not in screen and REPORT_MENU in screen,
                             what="the report menu")
        self.assertIsNone(self.read("SRTDLIST.FW3"))
        self.assertEqual(self.read("ZSORTJOB.CMD"), FIELD_2_JOB)
        self.assertEqual(self.tmux.row(1)[61:73], "     5 Words")
        self.assertEqual(self.tmux.row(6)[5:25], " " * 20)

        self.answer("d")
        self.tmux.wait_for(MAIN_MENU)
        self.answer("e")
        self.assertEqual(self.tmux.wait_for_exit(), 0)
        self.assertEqual(self.read(PRINTER_FILE), printed)


if __name__ == "__main__":
    unittest.main()
