"""Italian letters in a real terminal: the built vocabolo driven in tmux.

città, perché and è are typed as UTF-8 into Add, found with Get (città, not
citta) and with an anywhere Search, answered in the quiz in both directions,
and printed sorted on the Italian word, accented letters with their base
letters, in UTF-8. With VOCABOLO_PRINTER_CHARSET=CP437 the printout holds the
old printer's bytes; a value the program does not know is refused before it
touches a file.
"""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    COPY_QUESTION, DIRECTION_QUESTION, FIELD_QUESTION, MAIN_MENU, PRINTER_FILE, PROGRAM,
    REPORT_MENU, REPORT_SEARCH_KIND, SORT_QUESTION, ZSORT, VocaboloTest, answer_prompts, control,
    node, printed_entry, printed_header, record)

ENTRIES = (
    ("city", "città", "CHEET-tah"),
    ("why", "perché", "pehr-KEH"),
    ("is", "è", "EH"),
    ("town", "cittadina", "cheet-tah-DEE-nah"),
    ("città", "city", "SIT-ee"),  # the other way round: an Italian key
)
# By the Italian word: città, cittadina, city, è, perché (by bytes it would be
# cittadina, città, city, perché, è).
BY_ITALIAN = (0, 3, 4, 2, 1)

QUIZ_MENU = "<E>nglish to Italian,<I>talian to English,<R>estart or <Q>uit Program :"
QUIZ_SCREEN_MENU = "<R>andom Word, <U>ser Word, <D>ata Entry, <C>hange Screen or <Q>uit"
RECORD_ACTIONS = "<C>hange, <D>elete, <S>top or Enter to continue:"
MORE_MATCHES = "<S> to stop search or any other key for more..."


def cells(row, column, length):
    """Columns `column` to `column + length - 1` of a captured row, from 1."""
    return row[column - 1:column - 1 + length].ljust(length)


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
class ItalianLettersTest(VocaboloTest):
    def get(self, key):
        self.tmux.wait_for(MAIN_MENU)
        self.answer("g")
        self.answer(key)

    def quiz_word(self, word, answer):
        """User Word `word`, answered with `answer`; waits for the right count to move."""
        right = cells(self.tmux.row(13), 42, 3)
        self.tmux.send_text("U")
        self.answer(word)
        self.tmux.wait_until(lambda screen: cells(self.tmux.row(9), 9, len(word)) == word,
                             what=f"the entry of {word}")
        self.answer(answer)
        self.tmux.wait_until(lambda screen: cells(self.tmux.row(13), 42, 3) != right,
                             what=f"the answer {answer} counted right")
        self.assertEqual(cells(self.tmux.row(18), 42, 8), "CORRECT!")

    @unittest.skipUnless(os.access(ZSORT, os.X_OK), "zsort is not built")
    def test_type_find_quiz_and_print_sorted(self):
        self.start()
        for entry in ENTRIES:
            self.add(*entry)
        self.tmux.wait_for(MAIN_MENU)
        self.assertEqual(self.tmux.row(1)[61:73], "     5 WORDS")
        self.assertEqual(self.read("VOCABOLO.DAT")[:60], record(*ENTRIES[0])[:60])

        # Get finds città by città; citta is another key.
        self.get("città")
        self.tmux.wait_for(RECORD_ACTIONS)
        self.assertEqual(cells(self.tmux.row(6), 6, 20), "città".ljust(20))
        self.assertEqual(cells(self.tmux.row(6), 30, 20), "city".ljust(20))
        self.answer("s")
        self.get("citta")
        self.tmux.wait_for("--- Record Not Found ---")
        self.tmux.send_text("x")  # ends the notice

        # An anywhere search finds perché.
        self.tmux.wait_for(MAIN_MENU)
        self.answer("s")
        self.tmux.wait_for("Search in a <F>ield, <A>nywhere, or <R>etrieve all records?")
        self.answer("a")
        self.tmux.wait_for("Search for what?")
        self.answer("perché")
        self.tmux.wait_for(MORE_MATCHES)
        self.assertEqual(cells(self.tmux.row(6), 6, 20), "why".ljust(20))
        self.assertEqual(cells(self.tmux.row(6), 30, 20), "perché".ljust(20))
        self.tmux.send_text("s")

        # The quiz takes è and perché as answers and città as a word.
        self.tmux.wait_for(MAIN_MENU)
        self.answer("q")
        self.tmux.wait_for(QUIZ_MENU)
        self.answer("e")
        self.tmux.wait_for(QUIZ_SCREEN_MENU)
        self.quiz_word("is", "è")
        self.quiz_word("why", "perché")
        self.assertEqual(cells(self.tmux.row(20), 42, 20).rstrip(), "pehr-KEH")
        self.tmux.send_text("C")
        self.tmux.wait_for("ITALIAN TO ENGLISH")
        self.quiz_word("città", "city")
        self.tmux.send_text("D")

        # Printed sorted on the Italian word, in UTF-8.
        today = time.strftime("%m/%d/%y")
        answer_prompts(self.tmux, (MAIN_MENU, "p"), (REPORT_MENU, "s"), (REPORT_SEARCH_KIND, "r"),
                       (SORT_QUESTION, "y"), (FIELD_QUESTION, "2"), (DIRECTION_QUESTION, "f"))
        self.tmux.wait_for(COPY_QUESTION)
        printed = printed_header(today) + b"".join(printed_entry(*ENTRIES[i]) for i in BY_ITALIAN)
        self.assertEqual(self.read(PRINTER_FILE), printed)
        self.answer("n")
        self.tmux.wait_for(REPORT_MENU)
        self.answer("e")
        self.assertEqual(self.tmux.wait_for_exit(), 0)

    def test_a_cp437_printer_gets_one_byte_a_letter(self):
        english, italian, sounds = "città", "city", "CHEET-tah"
        self.write("VOCABOLO.DAT", record(english, italian, sounds))
        self.write("VOCABOLO.ISI", node(0, 0, english))
        self.write("VOCABOLO.MAP", control(1, 1, 1))
        self.start(env={"VOCABOLO_PRINTER_CHARSET": "CP437"})
        self.tmux.wait_for(MAIN_MENU)
        self.answer("p")
        self.tmux.wait_for(REPORT_MENU)
        self.answer("g")
        self.tmux.wait_for("Enter the key to get...")
        self.tmux.send_text(english)
        self.tmux.wait_until(lambda screen: cells(self.tmux.row(6), 6, 5) == english,
                             what="the key typed in its box")
        self.tmux.send_keys("Enter")
        printed = (printed_header(time.strftime("%m/%d/%y"))
                   + printed_entry(english, italian, sounds, charset="cp437"))
        deadline = time.monotonic() + 10
        while self.read(PRINTER_FILE) != printed and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(self.read(PRINTER_FILE), printed)
        self.tmux.wait_for(REPORT_MENU)
        self.answer("e")
        self.assertEqual(self.tmux.wait_for_exit(), 0)

    def test_an_unknown_printer_charset_is_refused_before_any_file(self):
        env = dict(os.environ, VOCABOLO_PRINTER_CHARSET="latin1")
        done = subprocess.run([PROGRAM], cwd=self.dir, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 78)
        message = done.stderr.decode()
        self.assertIn('VOCABOLO_PRINTER_CHARSET="latin1"', message)
        self.assertIn("UTF-8", message)
        self.assertIn("CP437", message)
        self.assertEqual(os.listdir(self.dir), ["USR.SCR"])


if __name__ == "__main__":
    unittest.main()
