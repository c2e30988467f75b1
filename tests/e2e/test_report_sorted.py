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
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import TmuxSession, report_after, tmux_available  # noqa: E402

BUILD = os.environ.get("VOCABOLO_BUILD_DIR", "")
PROGRAM = os.path.join(BUILD, "bin", "vocabolo")
ZSORT = os.path.join(BUILD, "bin", "zsort")
TITLE_SCREEN = os.path.join(BUILD, "bin", "USR.SCR")
MAIN_MENU = "<A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program:"
REPORT_MENU = "<G>et Record, <S>earch, Sort, Select, <D>ata Entry Screen or <E>nd:"
SORT_QUESTION = "Do you want your Report in sorted order (Y/N)?"
FIELD_QUESTION = "What Field do you want to Sort on? (1, 2 or 3):"
DIRECTION_QUESTION = "Print in <F>orward or <R>everse order?"
COPY_QUESTION = "Do you want to print another copy (Y/N)?"
PRINTER_FILE = "LPT1.TXT"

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


def header(date):
    """The printed header of page 1."""
    return (b"\r\n" + b"    ENGLISH/ITALIAN/ENGLISH DICTIONARY  Page - 1 \n"
            + b"    Date: " + date.encode() + b"\r\n"
            + b" \r\n \r\n"
            + b"    ENGLISH" + b" " * 19 + b"ITALIAN" + b" " * 19 + b"SOUNDS LIKE  \r\n"
            + b"    " + b"=" * 75 + b"\r\n")


def entry_line(english, italian, sounds_like, *_):
    """Columns 5, 31 and 57, each field 20 wide, two blanks at the end."""
    def field(text):
        return text.ljust(20).encode("cp437")
    return (b"    " + field(english) + b" " + b" " * 5 + field(italian) + b" " + b" " * 5
            + field(sounds_like) + b"  \r\n")


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
@unittest.skipUnless(os.access(ZSORT, os.X_OK), "zsort is not built")
class SortedReportTest(unittest.TestCase):
    def setUp(self):
        workdir = tempfile.TemporaryDirectory(prefix="vocabolo-e2e-")
        self.addCleanup(workdir.cleanup)
        self.dir = workdir.name
        shutil.copy(TITLE_SCREEN, self.dir)
        # The default printer: the file in the working directory.
        self.tmux = TmuxSession(report_after([PROGRAM]), cwd=self.dir,
                                env={"LANG": "C.UTF-8", "VOCABOLO_PRINTER": ""},
                                term="xterm-256color")
        self.tmux.start()
        self.addCleanup(self.tmux.kill)

    def answer(self, text):
        self.tmux.send_text(text)
        self.tmux.send_keys("Enter")

    def add(self, *fields):
        self.tmux.wait_for(MAIN_MENU)
        self.answer("a")
        self.tmux.wait_for("Press the BACKSPACE key at the beginning of a field to back up.")
        for i in range(9):
            self.answer(fields[i] if i < len(fields) else "")

    def file(self, name):
        path = os.path.join(self.dir, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def test_an_anywhere_search_sorted_on_the_italian_word_in_reverse(self):
        for entry in ENTRIES:
            self.add(*entry)
        self.tmux.wait_for(MAIN_MENU)
        self.answer("p")
        self.tmux.wait_for(REPORT_MENU)
        today = time.strftime("%m/%d/%y")

        self.answer("s")
        self.tmux.wait_for("Search in a <F>ield, <A>nywhere or <R>etrieve all records?")
        self.answer("a")
        self.tmux.wait_for("Type search string:")
        self.answer("ca")
        self.tmux.wait_for(SORT_QUESTION)
        self.answer("y")
        self.tmux.wait_for(FIELD_QUESTION)
        # The sortable fields are numbered in their boxes.
        self.assertEqual(self.tmux.row(6)[5:25], "1" + "." * 19)
        self.assertEqual(self.tmux.row(6)[29:49], "2" + "." * 19)
        self.assertEqual(self.tmux.row(6)[53:73], "3" + "." * 19)
        self.answer("2")
        self.tmux.wait_for(DIRECTION_QUESTION)
        self.assertEqual(self.file("ZSORTJOB.CMD"), FIELD_2_JOB)
        self.assertIsNotNone(self.file("SRTDLIST.FW3"))
        self.answer("r")

        self.tmux.wait_for(COPY_QUESTION)
        printed = header(today) + b"".join(entry_line(*ENTRIES[i]) for i in REVERSE_BY_ITALIAN)
        self.assertEqual(self.file(PRINTER_FILE), printed)
        self.answer("n")
        self.tmux.wait_until(lambda screen: COPY_QUESTION not in screen and REPORT_MENU in screen,
                             what="the report menu")
        self.assertIsNone(self.file("SRTDLIST.FW3"))
        self.assertEqual(self.file("ZSORTJOB.CMD"), FIELD_2_JOB)
        self.assertEqual(self.tmux.row(1)[61:73], "     5 Words")
        self.assertEqual(self.tmux.row(6)[5:25], " " * 20)

        self.answer("d")
        self.tmux.wait_for(MAIN_MENU)
        self.answer("e")
        self.assertEqual(self.tmux.wait_for_exit(), 0)
        self.assertEqual(self.file(PRINTER_FILE), printed)


if __name__ == "__main__":
    unittest.main()
