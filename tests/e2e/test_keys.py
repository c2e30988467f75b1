"""The keys of many terminals, whatever TERM says: the built vocabolo in tmux.

The bytes that xterm, VT220, rxvt, PuTTY and the Linux console send for the
cursor and function keys (and the reports a terminal may send unasked) are
sent raw, each as one write, under TERM=xterm-256color, linux and vt220:

- into the English field of an Add, each followed by a letter: the field
  shows only the letter, no help window opens, and the entry stores only
  the letters typed;
- at the quiz menu, the quiz screen's menu and the report's menu, those that
  end in one of the menu's letters: nothing is answered;
- at the report's menu, F1 in each of its spellings opens the menu's help
  page, and Shift+F1 does not.

That nothing happened is seen through a mark sent after the keys: a letter
typed into the menu's answer, or the quiz screen's change of direction. Once
the mark shows and is taken away again, the screen must be as it was.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    ADD_PROMPT, MAIN_MENU, PROGRAM, REPORT_MENU, TITLE_SCREEN, VocaboloTest, answer, control,
    fields_of, node, record)

TERMS = ("xterm-256color", "linux", "vt220")
HELP_FOOTER = "(press any key to continue...)"
QUIZ_MENU = "<E>nglish to Italian,<I>talian to English,<R>estart or <Q>uit Program :"
QUIZ_SCREEN_MENU = "<R>andom Word, <U>ser Word, <D>ata Entry, <C>hange Screen or <Q>uit"
REPORT_MENU_HELP = "* GET"
CURSOR_MARK = "\u2591"
PLACEHOLDER = "\u25a0"

# Row and columns of the English field on the Add screen.
FIELD_ROW = 6
FIELD_COLUMNS = slice(5, 25)

# What terminals send for keys the program does not type with, and what
# they send unasked.
FIELD_SEQUENCES = (
    ("up", b"\x1b[A"), ("down", b"\x1b[B"), ("right", b"\x1b[C"), ("left", b"\x1b[D"),
    ("application up", b"\x1bOA"), ("application down", b"\x1bOB"),
    ("application right", b"\x1bOC"), ("application left", b"\x1bOD"),
    ("home (xterm)", b"\x1b[H"), ("end (xterm)", b"\x1b[F"),
    ("F1 (xterm)", b"\x1bOP"), ("F2 (xterm)", b"\x1bOQ"), ("F3 (xterm)", b"\x1bOR"),
    ("F4 (xterm)", b"\x1bOS"),
    ("F1 (VT220, PuTTY)", b"\x1b[11~"), ("F2 (VT220, PuTTY)", b"\x1b[12~"),
    ("F3 (VT220, PuTTY)", b"\x1b[13~"), ("F4 (VT220, PuTTY)", b"\x1b[14~"),
    ("F1 (Linux)", b"\x1b[[A"), ("F2 (Linux)", b"\x1b[[B"), ("F3 (Linux)", b"\x1b[[C"),
    ("F4 (Linux)", b"\x1b[[D"), ("F5 (Linux)", b"\x1b[[E"),
    ("F5", b"\x1b[15~"), ("F12", b"\x1b[24~"),
    ("home", b"\x1b[1~"), ("insert", b"\x1b[2~"), ("delete", b"\x1b[3~"), ("end", b"\x1b[4~"),
    ("page up", b"\x1b[5~"), ("page down", b"\x1b[6~"),
    ("home (rxvt)", b"\x1b[7~"), ("shift home (rxvt)", b"\x1b[7$"), ("ctrl up (rxvt)", b"\x1bOa"),
    ("ctrl right", b"\x1b[1;5C"), ("shift F5", b"\x1b[15;2~"), ("ctrl F1", b"\x1b[1;5P"),
    ("alt F6 (PuTTY)", b"\x1b\x1b[17~"), ("alt a", b"\x1ba"),
    ("F13", b"\x1b[25~"), ("bracketed paste start", b"\x1b[200~"),
    ("bracketed paste end", b"\x1b[201~"), ("focus in", b"\x1b[I"), ("focus out", b"\x1b[O"),
    ("mouse (SGR)", b"\x1b[<0;10;5M"), ("mouse (X10)", b"\x1b[M !!"),
    ("keypad 5", b"\x1b[E"),
)

# Sequences whose last byte is a letter of a menu, by the letter.
QUIZ_MENU_SEQUENCES = (
    ("F5 (Linux)", b"\x1b[[E"), ("keypad 5", b"\x1b[E"), ("application keypad 5", b"\x1bOE"),
    ("focus in", b"\x1b[I"), ("F3", b"\x1bOR"), ("ctrl F3", b"\x1b[1;5R"), ("F2", b"\x1bOQ"),
    ("shift F2", b"\x1b[1;2Q"), ("alt e", b"\x1be"), ("alt q", b"\x1bq"),
)
QUIZ_SCREEN_SEQUENCES = (
    ("F3", b"\x1bOR"), ("right", b"\x1b[C"), ("application right", b"\x1bOC"),
    ("left", b"\x1b[D"), ("ctrl left", b"\x1b[1;5D"), ("F2", b"\x1bOQ"), ("F3 (Linux)", b"\x1b[[C"),
    ("F4 (Linux)", b"\x1b[[D"), ("a key by its code (kitty)", b"\x1b[117u"),
    ("ctrl right (rxvt)", b"\x1bOc"), ("alt d", b"\x1bd"),
)
REPORT_MENU_SEQUENCES = (
    ("F4", b"\x1bOS"), ("shift F4", b"\x1b[1;2S"), ("left", b"\x1b[D"), ("application left", b"\x1bOD"),
    ("F5 (Linux)", b"\x1b[[E"), ("keypad 5", b"\x1b[E"), ("keypad 5 (Linux)", b"\x1b[G"),
    ("F4 (Linux)", b"\x1b[[D"), ("alt g", b"\x1bg"), ("alt s", b"\x1bs"),
)
# F1 as terminals send it, and tmux's own F1.
F1_SPELLINGS = (
    ("xterm, screen, tmux", b"\x1bOP"), ("VT220, PuTTY, rxvt", b"\x1b[11~"),
    ("the Linux console", b"\x1b[[A"), ("xterm with no modifier", b"\x1b[1P"),
    ("xterm with modifier 1, none", b"\x1b[1;1P"),
)

# The three entries of the quiz's dictionary.
ENTRIES = (("house", "casa", "KAH-zah"), ("dog", "cane", "KAH-neh"), ("cat", "gatto", "GAHT-toh"))
TREE = {1: (2, 0), 2: (3, 0), 3: (0, 0)}


# A letter that no menu answers: the mark typed after keys that must not answer.
MARK = "x"


def unmarked(screen):
    """The screen without the cursor mark, which comes by itself after a
    while, and the placeholder it is drawn over."""
    return "\n".join(line.rstrip() for line in
                     screen.replace(CURSOR_MARK, " ").replace(PLACEHOLDER, " ").split("\n"))


def typed_mark(menu):
    """The mark of a menu that takes a typed answer: MARK typed after the
    menu's text, then rubbed out."""
    def shown(screen):
        return any(menu in row and row.split(menu, 1)[1].strip() == MARK
                   for row in unmarked(screen).split("\n"))
    return (lambda tmux: tmux.send_text(MARK), shown, lambda tmux: tmux.send_bytes(b"\x7f"))


# The quiz screen's menu answers every letter it knows at once: C changes the
# direction, and C again changes it back.
DIRECTION_MARK = (lambda tmux: tmux.send_text("C"), lambda screen: "ITALIAN TO ENGLISH" in screen,
                  lambda tmux: tmux.send_text("C"))


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK) and os.path.exists(TITLE_SCREEN),
                     "vocabolo and USR.SCR not found under VOCABOLO_BUILD_DIR/bin")
class KeysTest(VocaboloTest):
    def start_in(self, term):
        tmux = self.start(term=term)
        tmux.wait_for(MAIN_MENU)
        return tmux

    def write_dictionary(self):
        self.write("VOCABOLO.DAT", b"".join(record(*entry) for entry in ENTRIES))
        self.write("VOCABOLO.ISI", b"".join(node(*TREE[number], english)
                                            for number, (english, _, _) in enumerate(ENTRIES, 1)))
        self.write("VOCABOLO.MAP", control(1, len(ENTRIES), len(ENTRIES)))

    def field(self, tmux):
        text = tmux.row(FIELD_ROW)[FIELD_COLUMNS]
        return text.replace(PLACEHOLDER, "").replace(CURSOR_MARK, "").rstrip()

    def wait_for_field(self, tmux, text):
        tmux.wait_until(lambda screen: self.field(tmux) == text, what=f"the field to read {text!r}")

    def keys_into_a_field(self, term):
        tmux = self.start_in(term)
        answer(tmux, "a")
        tmux.wait_for(ADD_PROMPT)
        tmux.send_text("x")
        self.wait_for_field(tmux, "x")
        letters = "klmnopqrstuvwyz"
        for i, (name, sequence) in enumerate(FIELD_SEQUENCES):
            letter = letters[i % len(letters)]
            with self.subTest(term=term, key=name):
                tmux.send_bytes(sequence)
                tmux.send_text(letter)
                self.wait_for_field(tmux, "x" + letter)
                self.assertNotIn(HELP_FOOTER, tmux.capture(), "a help window is open")
            # Back to "x" for the next, whatever came.
            if HELP_FOOTER in tmux.capture():
                tmux.send_text(" ")
                tmux.wait_until(lambda screen: HELP_FOOTER not in screen, what="no help")
            typed = self.field(tmux)
            if not typed.startswith("x"):
                self.fail(f"the field lost its first letter: {typed!r}")
            tmux.send_bytes(b"\x7f" * (len(typed) - 1))
            self.wait_for_field(tmux, "x")
        tmux.send_text("ok")
        for _ in range(9):
            tmux.send_keys("Enter")
        tmux.wait_for(MAIN_MENU)
        tmux.wait_until(lambda screen: "1 WORDS" in screen, what="the word count")
        self.assertEqual(fields_of(self.read("VOCABOLO.DAT"))[0].rstrip(), "xok")

    def test_keys_into_a_field_under_xterm_256color(self):
        self.keys_into_a_field("xterm-256color")

    def test_keys_into_a_field_under_linux(self):
        self.keys_into_a_field("linux")

    def test_keys_into_a_field_under_vt220(self):
        self.keys_into_a_field("vt220")

    def assert_untouched(self, tmux, untouched, mark):
        """The keys sent before answered nothing: the mark sent after them
        shows, and once it is taken away the screen is `untouched` again."""
        send, shown, take_away = mark
        send(tmux)
        tmux.wait_until(shown, what="the mark sent after the keys")
        take_away(tmux)
        tmux.wait_until(lambda screen: unmarked(screen) == untouched,
                        what="the screen as it was before the keys")

    def assert_unanswered(self, tmux, sequences, menu, mark, then_enter):
        """Each sequence (and Enter after it at a menu that waits for one)
        leaves the screen as it was: the menu is not answered."""
        untouched = unmarked(tmux.capture())
        self.assertIn(menu, untouched)
        for name, sequence in sequences:
            with self.subTest(menu=menu, key=name):
                tmux.send_bytes(sequence)
                if then_enter:
                    tmux.send_keys("Enter")
                self.assert_untouched(tmux, untouched, mark)

    def test_the_quiz_menus_are_not_answered_by_a_sequence(self):
        self.write_dictionary()
        tmux = self.start_in("linux")
        answer(tmux, "q")
        tmux.wait_for(QUIZ_MENU)
        self.assert_unanswered(tmux, QUIZ_MENU_SEQUENCES, QUIZ_MENU, typed_mark(QUIZ_MENU),
                               then_enter=True)
        answer(tmux, "e")
        tmux.wait_for(QUIZ_SCREEN_MENU)
        self.assert_unanswered(tmux, QUIZ_SCREEN_SEQUENCES, QUIZ_SCREEN_MENU, DIRECTION_MARK,
                               then_enter=False)
        tmux.send_text("C")
        tmux.wait_for("ITALIAN TO ENGLISH")
        tmux.send_text("Q")
        self.assertEqual(tmux.wait_for_exit(), 0)

    def test_the_report_menu_is_not_answered_by_a_sequence(self):
        self.write_dictionary()
        tmux = self.start_in("linux")
        answer(tmux, "p")
        tmux.wait_for(REPORT_MENU)
        self.assert_unanswered(tmux, REPORT_MENU_SEQUENCES, REPORT_MENU, typed_mark(REPORT_MENU),
                               then_enter=True)
        answer(tmux, "d")
        tmux.wait_for(MAIN_MENU)

    def f1_opens_the_report_help(self, term):
        tmux = self.start_in(term)
        answer(tmux, "p")
        tmux.wait_for(REPORT_MENU)
        spellings = F1_SPELLINGS + (("tmux's F1", None),)
        for name, sequence in spellings:
            with self.subTest(term=term, f1=name):
                if sequence is None:
                    tmux.send_keys("F1")
                else:
                    tmux.send_bytes(sequence)
                tmux.wait_until(lambda screen: HELP_FOOTER in screen and REPORT_MENU_HELP in screen,
                                what="the report menu's help")
                tmux.send_text(" ")
                tmux.wait_until(lambda screen: HELP_FOOTER not in screen and REPORT_MENU in screen,
                                what="the help window to close")
        with self.subTest(term=term, f1="Shift+F1 is another key"):
            untouched = unmarked(tmux.capture())
            tmux.send_bytes(b"\x1b[1;2P")
            self.assert_untouched(tmux, untouched, typed_mark(REPORT_MENU))
        answer(tmux, "e")
        self.assertEqual(tmux.wait_for_exit(), 0)

    def test_f1_opens_the_report_help_under_xterm_256color(self):
        self.f1_opens_the_report_help("xterm-256color")

    def test_f1_opens_the_report_help_under_linux(self):
        self.f1_opens_the_report_help("linux")

    def test_f1_opens_the_report_help_under_vt220(self):
        self.f1_opens_the_report_help("vt220")


if __name__ == "__main__":
    unittest.main()
