"""The vocabulary quiz in a real terminal: the built program driven in tmux.

From the main menu to the English to Italian quiz, a word the user types
and a right answer, a random word and a wrong answer, Change Screen, Data
Entry back to the entry screen and End; the screen is read at every step.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    MAIN_MENU, PROGRAM, TITLE_SCREEN, VocaboloTest, answer, control, node, record)

# English, Italian, pronunciation; record (and node) numbers 1, 2, 3.
ENTRIES = [("house", "casa", "KAH-zah"), ("dog", "cane", "KAH-neh"), ("cat", "gatto", "GAHT-toh")]
# The key tree of inserting house, dog, cat in turn: node -> (left, right).
TREE = {1: (2, 0), 2: (3, 0), 3: (0, 0)}

QUIZ_MENU = "<E>nglish to Italian,<I>talian to English,<R>estart or <Q>uit Program :"
QUIZ_SCREEN_MENU = "<R>andom Word, <U>ser Word, <D>ata Entry, <C>hange Screen or <Q>uit"
BOX_TOP = "╔" + "═" * 22 + "╗"


def write_dictionary(test):
    """The three data files of ENTRIES, as the program itself lays them out."""
    test.write("VOCABOLO.DAT", b"".join(record(*entry) for entry in ENTRIES))
    test.write("VOCABOLO.ISI", b"".join(node(*TREE[number], english)
                                        for number, (english, _, _) in enumerate(ENTRIES, start=1)))
    test.write("VOCABOLO.MAP", control(1, len(ENTRIES), len(ENTRIES)))


def cells(row, column, length):
    """Columns `column` to `column + length - 1` of a captured row (which
    tmux may have cut after its last non-blank), counted from 1."""
    return row[column - 1:column - 1 + length].ljust(length)


def style_at(tmux, row, column):
    """The Style of one cell."""
    return tmux.cells(row)[column - 1][1]


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK) and os.path.exists(TITLE_SCREEN),
                     "vocabolo and USR.SCR not found under VOCABOLO_BUILD_DIR/bin")
class QuizTest(VocaboloTest):
    def start(self):
        write_dictionary(self)
        # The C locale, as in many CI jobs.
        tmux = super().start(env={"LC_ALL": "C", "LANG": "C"}, term="tmux-256color")
        tmux.wait_for(MAIN_MENU)
        return tmux

    def test_a_round_of_the_quiz(self):
        tmux = self.start()
        answer(tmux, "Q")
        tmux.wait_for(QUIZ_MENU)
        answer(tmux, "E")
        tmux.wait_for(QUIZ_SCREEN_MENU)
        self.assertEqual(cells(tmux.row(2), 7, 5), "DATE:")
        self.assertEqual(cells(tmux.row(2), 33, 13), "LANGUAGE QUIZ")
        self.assertEqual(cells(tmux.row(2), 62, 12), "     3 WORDS")
        self.assertEqual(cells(tmux.row(4), 31, 18), "ENGLISH TO ITALIAN")
        self.assertEqual(cells(tmux.row(7), 15, 7), "ENGLISH")
        self.assertEqual(cells(tmux.row(7), 58, 7), "ITALIAN")
        for column in (7, 50):
            self.assertEqual(cells(tmux.row(8), column, 24), BOX_TOP)
        self.assertEqual(cells(tmux.row(23), 7, 67), QUIZ_SCREEN_MENU)
        # tmux gives curses colours: 1 red, 0 black, 11 bright yellow, 15 bright white
        colours = [
            # row, column, (foreground, background, blink)
            (2, 33, (15, 1, False)),  # LANGUAGE QUIZ
            (8, 7, (11, 0, False)),  # the question box
            (9, 40, (15, 1, False)),  # between the boxes
            (9, 60, (11, 0, False)),  # inside the answer box
            (23, 7, (15, 1, False)),  # the menu
        ]
        for row, column, expected in colours:
            style = style_at(tmux, row, column)
            self.assertEqual((style.foreground, style.background, style.blink), expected,
                             f"row {row}, column {column}")

        # User Word: the stored word replaces what was typed; a right answer.
        tmux.send_text("U")
        tmux.send_text("do")
        tmux.send_keys("Enter")
        tmux.wait_until(lambda screen: cells(tmux.row(9), 9, 3) == "dog", what="the entry dog")
        tmux.send_text("cane")
        tmux.send_keys("Enter")
        tmux.wait_for("CORRECT!")
        self.assertEqual(cells(tmux.row(18), 42, 8), "CORRECT!")
        self.assertEqual(cells(tmux.row(13), 42, 3), " 1 ")
        self.assertEqual(cells(tmux.row(15), 42, 3), "   ")
        self.assertEqual(cells(tmux.row(20), 42, 20).rstrip(), "KAH-neh")
        style = style_at(tmux, 18, 42)
        self.assertEqual((style.foreground, style.background, style.blink), (11, 1, True))

        # Random Word: a wrong answer shows the stored word and its sound.
        tmux.send_text("R")
        tmux.send_text("zzz")
        tmux.send_keys("Enter")
        tmux.wait_until(lambda screen: cells(tmux.row(15), 42, 3) == " 1 ",
                        what="the first wrong answer")
        asked = cells(tmux.row(9), 9, 20).rstrip()
        expected = {english: (italian, sound) for english, italian, sound in ENTRIES}
        self.assertIn(asked, expected)
        self.assertEqual(cells(tmux.row(18), 42, 20).rstrip(), expected[asked][0])
        self.assertEqual(cells(tmux.row(20), 42, 20).rstrip(), expected[asked][1])
        self.assertEqual(cells(tmux.row(9), 52, 21).rstrip(), "zzz")
        self.assertEqual(cells(tmux.row(13), 42, 3), " 1 ")
        self.assertNotIn("SCANNING", tmux.capture())

        # Change Screen: the other direction, both counts gone.
        tmux.send_text("C")
        tmux.wait_for("ITALIAN TO ENGLISH")
        self.assertEqual(cells(tmux.row(7), 15, 7), "ITALIAN")
        self.assertEqual(cells(tmux.row(7), 58, 7), "ENGLISH")
        self.assertEqual(cells(tmux.row(9), 8, 22).strip(), "")
        self.assertEqual(cells(tmux.row(9), 51, 22).strip(), "")
        for row in (13, 15, 18, 20):
            self.assertEqual(cells(tmux.row(row), 42, 21).strip(), "", f"row {row}")

        # Data Entry: the filing program's entry screen afresh.
        tmux.send_text("D")
        tmux.wait_for(MAIN_MENU)
        self.assertIn("VOCABOLARI", tmux.row(2))
        self.assertEqual(cells(tmux.row(1), 62, 12), "     3 WORDS")

        answer(tmux, "E")
        self.assertEqual(tmux.wait_for_exit(), 0)


if __name__ == "__main__":
    unittest.main()
