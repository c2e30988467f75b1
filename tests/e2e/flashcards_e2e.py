"""What the flashcard tests share: a dictionary made by the built
vocabolo-import from a list, an entry's record rewritten as a Change that
keeps its English word leaves it, and the built vocabolo-export run on it.
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vocabolo_e2e import EXPORTER, IMPORTER, RECORD_LENGTH, record  # noqa: E402

BUILT = all(os.access(p, os.X_OK) for p in (IMPORTER, EXPORTER))

# The entries, in the order they are added: accents, the signs HTML gives a
# meaning to, an entry without an Italian word and one without phrases.
ENTRIES = [
    ("coffee", "caffè", "kahf-FEH", "A coffee & a <b>", 'He said "hi"', "Un caffè, per favore.",
     "", "", "oon kahf-FEH"),
    ("city", "città", "CHEET-tah"),
    ("book", "", "", "[sound:x] {{English}} a < b"),
    ("why", "perché", "pehr-KEH", "", "", "Perché no?"),
]


def make_dictionary(folder, entries=ENTRIES):
    """The entries added by vocabolo-import, in their order (records 1, 2 ...)."""
    rows = "".join("\t".join(entry + ("",) * (9 - len(entry))) + "\n" for entry in entries)
    with open(os.path.join(folder, "words.tsv"), "w", encoding="utf-8") as f:
        f.write(rows)
    result = subprocess.run([IMPORTER, "--format=tsv", "words.tsv"], cwd=folder,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr


def change_entry(folder, number, entry):
    """Record `number` (from 1) holds `entry`, its English word the same: the
    bytes a Change that keeps the key writes, in its own record."""
    with open(os.path.join(folder, "VOCABOLO.DAT"), "r+b") as f:
        f.seek((number - 1) * RECORD_LENGTH)
        f.write(record(*entry))


def export(folder, *options, stamp=None, stdout=None):
    """vocabolo-export's status and standard error, in the dictionary's folder."""
    env = dict(os.environ)
    env.pop("SOURCE_DATE_EPOCH", None)
    if stamp is not None:
        env["SOURCE_DATE_EPOCH"] = str(stamp)
    result = subprocess.run([EXPORTER, *options], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                            stdout=stdout if stdout is not None else subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=60)
    return result.returncode, result.stderr.decode()


class DictionaryTest(unittest.TestCase):
    """A fresh folder holding the dictionary of ENTRIES."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="vocabolo-flashcards-")
        self.addCleanup(folder.cleanup)
        self.dir = folder.name
        make_dictionary(self.dir)
