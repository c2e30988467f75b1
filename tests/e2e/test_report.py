"""The dictionary report in a real terminal: the built vocabolo driven in tmux.

Entries are added through the Add screen; then P opens the DICTIONARY PRINT
SCREEN, and a Get, an anywhere search and retrieve all each print to the
printer file LPT1.TXT of the working directory, which is read here byte by
byte and compared with the page layout built here. D goes back to the entry
screen and E ends the program with status 0.
"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    MAIN_MENU, PRINTER_FILE, PROGRAM, REPORT_MENU, VocaboloTest, printed_entry, printed_header)

ENTRIES = (
    ("house", "casa", "haus"),
    ("bread", "pane", "bred"),
    ("why", "perche", "uai", "because I said so"),
    ("cat", "gatto", "kat"),
)


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
class ReportTest(VocaboloTest):
    def setUp(self):
        super().setUp()
        self.start()

    def printed(self):
        return self.read(PRINTER_FILE) or b""

    def wait_for_printed(self, expected, timeout=10.0):
        deadline = time.monotonic() + timeout
        while self.printed() != expected and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(self.printed(), expected)

    def report_menu_after(self, prompt):
        """Waits until `prompt` has made way for the report menu again."""
        self.tmux.wait_until(lambda screen: prompt not in screen and REPORT_MENU in screen,
                             what="the report menu")

    def unsorted(self):
        """The zsort beside vocabolo makes the report ask; N prints unsorted."""
        self.tmux.wait_for("Do you want your Report in sorted order (Y/N)?")
        self.answer("n")

    def test_get_search_anywhere_and_retrieve_all_print_to_the_printer_file(self):
        for entry in ENTRIES:
            self.add(*entry)
        self.tmux.wait_for(MAIN_MENU)
        self.answer("p")
        self.tmux.wait_for("DICTIONARY PRINT SCREEN")
        self.tmux.wait_for(REPORT_MENU)
        today = time.strftime("%m/%d/%y")
        self.assertEqual(self.tmux.row(1)[3:53],
                         f" DATE: {today}        ENGLISH - ITALIAN - ENGLISH")
        self.assertEqual(self.tmux.row(1)[61:73], "     4 Words")
        self.assertEqual(self.tmux.row(5)[3:6], "╔══")
        self.assertEqual(self.printed(), b"")

        self.answer("g")
        self.tmux.wait_for("Enter the key to get...")
        self.answer("cat")
        self.report_menu_after("Enter the key to get...")
        after_get = printed_header(today) + printed_entry(*ENTRIES[3])
        self.wait_for_printed(after_get)

        self.answer("s")
        self.tmux.wait_for("Search in a <F>ield, <A>nywhere or <R>etrieve all records?")
        self.answer("a")
        self.tmux.wait_for("Type search string:")
        self.answer("ca")
        self.unsorted()
        self.report_menu_after("Type search string:")
        # casa, because, cat: in record order.
        after_search = after_get + printed_header(today) + b"".join(
            printed_entry(*ENTRIES[i]) for i in (0, 2, 3))
        self.wait_for_printed(after_search)

        self.answer("s")
        self.tmux.wait_for("Search in a <F>ield, <A>nywhere or <R>etrieve all records?")
        self.answer("r")
        self.unsorted()
        self.report_menu_after("Search in a <F>ield")
        after_all = after_search + printed_header(today) + b"".join(printed_entry(*e) for e in ENTRIES)
        self.wait_for_printed(after_all)

        self.answer("d")
        self.tmux.wait_for(MAIN_MENU)
        self.assertEqual(self.tmux.row(1)[61:73], "     4 WORDS")
        self.answer("e")
        self.assertEqual(self.tmux.wait_for_exit(), 0)
        self.assertEqual(self.printed(), after_all)


if __name__ == "__main__":
    unittest.main()
