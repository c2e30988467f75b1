"""vocabolo-export's flashcards imported into the real Mnemosyne (Debian's
package mnemosyne, headless, through its own importers): the Tab-separated
text makes a Vocabulary fact of each entry, with its recognition and
production cards; the Anki package, read by Mnemosyne's Anki importer,
makes a fact of each note with its two cards, and a later package after a
Change and an Add updates those facts and cards instead of adding them again.
The test skips where Mnemosyne is not installed.
"""

import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from flashcards_e2e import (  # noqa: E402
    BUILT, ENTRIES, DictionaryTest, change_entry, export, make_dictionary)

# Mnemosyne is a program of Debian's own Python.
DEBIAN_PYTHON = "/usr/bin/python3"
IMPORT_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mnemosyne_import.py")
NOTE_TYPE = "7::1104537600000"


def mnemosyne_installed():
    if not os.access(DEBIAN_PYTHON, os.X_OK):
        return False
    found = subprocess.run([DEBIAN_PYTHON, "-c", "import mnemosyne.script"],
                           capture_output=True, timeout=120)
    return found.returncode == 0


# The facts Mnemosyne should make of ENTRIES' Tab-separated text, by English word.
TEXT_FACTS = {
    "coffee": {"f": "caffè", "p_1": "kahf-FEH", "m_1": "coffee",
               "n": "English phrase 1: A coffee &amp; a &lt;b&gt;<br>English phrase 2: He said "
                    "&quot;hi&quot;<br>Italian phrase 1: Un caffè, per favore.<br>Sounds like 2: "
                    "oon kahf-FEH"},
    "city": {"f": "città", "p_1": "CHEET-tah", "m_1": "city"},
    "book": {"f": "&nbsp;", "m_1": "book",
             "n": "English phrase 1: [sound:x] {{English}} a &lt; b"},
    "why": {"f": "perché", "p_1": "pehr-KEH", "m_1": "why", "n": "Italian phrase 1: Perché no?"},
}


@unittest.skipUnless(BUILT, "vocabolo-import and vocabolo-export are not built")
@unittest.skipUnless(mnemosyne_installed(),
                     f"Mnemosyne is not installed for {DEBIAN_PYTHON} (Debian's package mnemosyne)")
class MnemosyneTest(DictionaryTest):
    def setUp(self):
        super().setUp()
        self.collection = os.path.join(self.dir, "mnemosyne")

    def exported(self, name, *options):
        status, err = export(self.dir, *options, f"--output={name}")
        self.assertEqual(status, 0, err)
        return os.path.join(self.dir, name)

    def imported(self, path, format_name):
        """What Mnemosyne holds once it has imported the file."""
        out = os.path.join(self.dir, "held.json")
        result = subprocess.run([DEBIAN_PYTHON, IMPORT_SCRIPT, self.collection, path, format_name,
                                 out], capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(out, encoding="utf-8") as f:
            return json.load(f)

    def test_the_text_makes_a_vocabulary_fact_of_each_entry_with_both_cards(self):
        held = self.imported(self.exported("words.txt", "--format=mnemosyne"), "Tsv")
        self.assertEqual(held["facts"], len(ENTRIES))
        facts = {}
        for card in held["cards"]:
            self.assertEqual(card["card_type"], "3")
            facts.setdefault(card["data"]["m_1"], []).append(card)
        self.assertEqual({english: cards[0]["data"] for english, cards in facts.items()},
                         TEXT_FACTS)
        for english, cards in facts.items():
            views = {card["fact_view"]: card for card in cards}
            self.assertEqual(sorted(views), ["3.1", "3.2"], english)
            self.assertEqual(views["3.2"]["question"], english)
            self.assertEqual(views["3.1"]["question"], TEXT_FACTS[english]["f"])

    def test_the_package_makes_a_fact_of_each_note_and_a_later_one_updates_them(self):
        held = self.imported(self.exported("first.apkg", "--format=apkg"), "Anki2")
        self.assertEqual(held["facts"], len(ENTRIES))
        self.assertEqual(len(held["cards"]), 2 * len(ENTRIES))
        by_fact = {}
        for card in held["cards"]:
            self.assertEqual(card["card_type"], NOTE_TYPE)
            self.assertEqual(card["tags"], ["Vocabolo", "vocabolo"])
            by_fact.setdefault(card["fact"], []).append(card)
        for entry in ENTRIES:
            (cards,) = [c for c in by_fact.values() if c[0]["data"]["0"] == entry[0]]
            fields = {str(i): text for i, text in enumerate(entry) if text}
            if entry[0] == "coffee":
                fields.update({"3": "A coffee &amp; a &lt;b&gt;", "4": "He said &quot;hi&quot;"})
            if entry[0] == "book":
                fields["3"] = "&#91;sound:x] &#123;{English}} a &lt; b"
            self.assertEqual(cards[0]["data"], fields)
            views = {card["fact_view"]: card for card in cards}
            self.assertEqual(sorted(views), [NOTE_TYPE + ".0", NOTE_TYPE + ".1"])
            self.assertIn(">" + entry[0] + "<", views[NOTE_TYPE + ".0"]["question"])
            self.assertIn(">" + entry[1] + "<", views[NOTE_TYPE + ".1"]["question"])
        first_ids = sorted(card["id"] for card in held["cards"])

        change_entry(self.dir, 2, ("city", "metropoli", "meh-TROH-poh-lee"))
        make_dictionary(self.dir, [("dog", "cane")])
        held = self.imported(self.exported("second.apkg", "--format=apkg"), "Anki2")
        self.assertEqual(held["facts"], len(ENTRIES) + 1)
        self.assertEqual(len(held["cards"]), 2 * (len(ENTRIES) + 1))
        self.assertTrue(set(first_ids) <= {card["id"] for card in held["cards"]})
        city = [card["data"] for card in held["cards"] if card["data"]["0"] == "city"]
        self.assertEqual(city, [{"0": "city", "1": "metropoli", "2": "meh-TROH-poh-lee"}] * 2)


if __name__ == "__main__":
    unittest.main()
