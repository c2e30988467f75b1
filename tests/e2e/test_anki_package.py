"""vocabolo-export --format=apkg checked against Anki's own rules, modelled
from its code (anki_package_model.py): the package opens as Anki opens one,
its notes and cards are the entries', and a later package, after a Change
and an Add, updates the notes a collection took from the first one instead
of adding them again.
"""

import os
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from anki_package_model import AnkiCollection, check_package, read_package  # noqa: E402
from flashcards_e2e import (  # noqa: E402
    BUILT, ENTRIES, DictionaryTest, change_entry, export, make_dictionary)

FIELD_NAMES = ["English", "Italian", "Sounds like", "English phrase 1", "English phrase 2",
               "Italian phrase 1", "Italian phrase 2", "Sounds like 1", "Sounds like 2"]
STAMP = 1700000000


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


@unittest.skipUnless(BUILT, "vocabolo-import and vocabolo-export are not built")
class AnkiPackageTest(DictionaryTest):
    def package(self, name="words.apkg", *options, stamp=STAMP):
        status, err = export(self.dir, "--format=apkg", f"--output={name}", *options, stamp=stamp)
        self.assertEqual(status, 0, err)
        path = os.path.join(self.dir, name)
        self.assertEqual(check_package(path), [])
        return path

    def test_the_notes_and_cards_are_the_entries_in_the_note_type_of_vocabolo(self):
        path = self.package()
        with zipfile.ZipFile(path) as archive:
            self.assertEqual(archive.namelist(), ["collection.anki2", "media"])
            self.assertEqual(archive.read("media"), b"{}")
        package = read_package(path)
        (notetype,) = package["notetypes"].values()
        self.assertEqual(notetype["name"], "Vocabolo")
        self.assertEqual([f["name"] for f in notetype["flds"]], FIELD_NAMES)
        self.assertEqual([t["name"] for t in notetype["tmpls"]],
                         ["English → Italian", "Italian → English"])
        self.assertIn("{{type:Italian}}", notetype["tmpls"][0]["qfmt"])
        self.assertIn("{{type:English}}", notetype["tmpls"][1]["qfmt"])
        self.assertTrue(notetype["css"])
        by_english = {note["flds"].split("\x1f")[0]: note for note in package["notes"]}
        self.assertEqual(by_english["coffee"]["flds"].split("\x1f"),
                         ["coffee", "caffè", "kahf-FEH", "A coffee &amp; a &lt;b&gt;",
                          "He said &quot;hi&quot;", "Un caffè, per favore.", "", "",
                          "oon kahf-FEH"])
        self.assertEqual(by_english["book"]["flds"].split("\x1f")[3],
                         "&#91;sound:x] &#123;{English}} a &lt; b")
        self.assertEqual({note["tags"] for note in package["notes"]}, {" vocabolo "})
        self.assertEqual(sorted(by_english), sorted(entry[0] for entry in ENTRIES))
        self.assertTrue(all(note["guid"].startswith("vp") for note in package["notes"]))
        self.assertEqual(len(package["cards"]), 2 * len(ENTRIES))
        vocabolo = [d for d in package["decks"].values() if d["name"] == "Vocabolo"]
        self.assertEqual({card["did"] for card in package["cards"]}, {vocabolo[0]["id"]})

    def test_a_collection_takes_them_and_a_later_package_updates_without_doubling(self):
        collection = AnkiCollection()
        log = collection.import_package(self.package("first.apkg"))
        self.assertEqual(len(log["new"]), len(ENTRIES))
        self.assertEqual(len(collection.notes), len(ENTRIES))
        self.assertEqual(len(collection.cards), 2 * len(ENTRIES))
        vocabolo_deck = [i for i, name in collection.decks.items() if name == "Vocabolo"]
        self.assertEqual({card["did"] for card in collection.cards.values()}, set(vocabolo_deck))

        # The same package again changes nothing.
        log = collection.import_package(os.path.join(self.dir, "first.apkg"))
        self.assertEqual(len(log["duplicate"]), len(ENTRIES))

        # A Change of city's Italian word and an entry added, then a later package.
        change_entry(self.dir, 2, ("city", "metropoli", "meh-TROH-poh-lee"))
        make_dictionary(self.dir, [("dog", "cane")])
        log = collection.import_package(self.package("second.apkg", stamp=STAMP + 60))
        self.assertEqual(len(log["updated"]), len(ENTRIES))
        self.assertEqual(len(log["new"]), 1)
        self.assertEqual(len(collection.notes), len(ENTRIES) + 1)
        self.assertEqual(len(collection.cards), 2 * (len(ENTRIES) + 1))
        city = [n for n in collection.notes.values() if n["fields"][0] == "city"]
        self.assertEqual(len(city), 1)
        self.assertEqual(city[0]["fields"][1:3], ["metropoli", "meh-TROH-poh-lee"])

    def test_a_note_type_of_the_same_name_is_another_and_keeps_it(self):
        collection = AnkiCollection()
        collection.add_notetype({"id": 1650000000000, "name": "Vocabolo", "mod": 0,
                                 "flds": [{"name": "Front"}], "tmpls": [{"name": "Card 1"}]})
        collection.import_package(self.package())
        names = sorted(nt["name"] for nt in collection.notetypes.values())
        self.assertEqual(names, ["Basic", "Vocabolo", "Vocabolo+"])

    def test_the_deck_within_decks_and_the_default_deck(self):
        collection = AnkiCollection()
        collection.import_package(self.package("nested.apkg", "--deck=Lingue::Italiano"))
        self.assertEqual(sorted(collection.decks.values()),
                         ["Default", "Lingue", "Lingue::Italiano"])
        nested = [i for i, name in collection.decks.items() if name == "Lingue::Italiano"]
        self.assertEqual({card["did"] for card in collection.cards.values()}, set(nested))

        collection = AnkiCollection()
        collection.import_package(self.package("default.apkg", "--deck=Default"))
        self.assertEqual(collection.decks, {1: "Default"})
        self.assertEqual({card["did"] for card in collection.cards.values()}, {1})

    def test_to_standard_output_and_again_the_same_bytes_for_the_same_stamp(self):
        first = self.package("a.apkg")
        expected = read_bytes(first)
        self.assertEqual(read_bytes(self.package("b.apkg")), expected)
        # Standard output a file, and a pipe, which cannot seek back.
        into_file = os.path.join(self.dir, "into-file.apkg")
        with open(into_file, "wb") as out:
            status, err = export(self.dir, "--format=apkg", stamp=STAMP, stdout=out)
        self.assertEqual(status, 0, err)
        self.assertEqual(read_bytes(into_file), expected)
        piped = os.path.join(self.dir, "piped.apkg")
        with open(piped, "wb") as out:
            reader = subprocess.Popen(["cat"], stdin=subprocess.PIPE, stdout=out)
            status, err = export(self.dir, "--format=apkg", stamp=STAMP, stdout=reader.stdin)
            reader.stdin.close()
            self.assertEqual(reader.wait(), 0)
        self.assertEqual(status, 0, err)
        self.assertEqual(read_bytes(piped), expected)
        # Another deck, other notes.
        other = read_package(self.package("other.apkg", "--deck=Altro"))
        guids = {note["guid"] for note in read_package(first)["notes"]}
        self.assertFalse(guids & {note["guid"] for note in other["notes"]})


if __name__ == "__main__":
    unittest.main()
