"""An import killed at any moment: the built vocabolo-import, killed by signal.

A list of 4,000 rows goes into a small dictionary, and the import is killed
with SIGKILL at a spread of moments, from its first instant to beyond its
end, and again right after its journal appears and when the entry file has
grown, at a spread of moments of the change (half of those by SIGINT, as
Ctrl+C sends it). The moments are fractions of an import and of its change
timed in the same run, so that a slow machine moves them with it; a kill
right after an event comes before the import can go on far. After each kill,
with no step by hand: vocabolo-check finds the dictionary whole (a journal
the next opening finishes is no damage), an export and a dry run work and
write nothing, the dictionary holds the old entries or the old and every new
one, and the next import finishes what the killed one left and adds its own.
"""

import os
import shutil
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from killed_import_e2e import (  # noqa: E402
    CHANGE_FRACTIONS, JOURNAL, KilledImportFixture, run)
from vocabolo_e2e import CHECKER, DATA_FILES, EXPORTER, IMPORTER  # noqa: E402

ENTRY_FILE = "VOCABOLO.DAT"
# Of a whole import, from its start: every sixtieth, then beyond its end.
WHOLE_FRACTIONS = [n / 60 for n in range(61)] + [1.25, 1.5, 2.0, 3.0]


@unittest.skipUnless(os.access(IMPORTER, os.X_OK), "vocabolo-import is not built")
@unittest.skipUnless(os.access(EXPORTER, os.X_OK), "vocabolo-export is not built")
@unittest.skipUnless(os.access(CHECKER, os.X_OK), "vocabolo-check is not built")
class KilledImportTest(KilledImportFixture):
    NEW = [f"word{n:04d}\tparola{n:04d}\tsuono\tan English phrase {n}\t\tuna frase {n}"
           for n in range(4000)]

    def setUp(self):
        super().setUp()
        self.dir = os.path.join(self.work, "dictionary")
        self.old_rows = self.exported(self.pristine)
        self.assertEqual(len(self.old_rows), 9)
        self.old_entry_file_size = os.path.getsize(os.path.join(self.pristine, ENTRY_FILE))

    def exported(self, folder):
        result = run(EXPORTER, "--order=file", cwd=folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        # The rows without their header, empty cells at the end left off.
        return [row.rstrip("\t") for row in result.stdout.splitlines()[1:]]

    def files(self):
        found = {}
        for name in DATA_FILES + (JOURNAL,):
            if os.path.exists(os.path.join(self.dir, name)):
                with open(os.path.join(self.dir, name), "rb") as f:
                    found[name] = f.read()
        return found

    def fresh_dictionary(self):
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.copytree(self.pristine, self.dir)

    def start_import(self):
        self.fresh_dictionary()
        return super().start_import(self.dir)

    def journal_there(self):
        return os.path.exists(os.path.join(self.dir, JOURNAL))

    def entry_file_grown(self):
        return os.path.getsize(os.path.join(self.dir, ENTRY_FILE)) > self.old_entry_file_size

    def killed_import(self, delay, after=None, sent=signal.SIGKILL):
        """Starts the import on the pristine dictionary and stops it by
        signal `delay` seconds after its start, or after the event `after`."""
        self.kill(self.start_import(), delay, after, sent)

    def expect_old_or_all(self, what):
        """What a killed import leaves, to every program."""
        checked = run(CHECKER, self.dir, cwd=self.dir)
        self.assertEqual(checked.returncode, 0, what + "\n" + checked.stdout + checked.stderr)
        before = self.files()
        rows = self.exported(self.dir)
        new_rows = rows[len(self.old_rows):]
        self.assertEqual(rows[:len(self.old_rows)], self.old_rows, what)
        self.assertIn(len(rows), (9, 9 + len(self.NEW)), what)
        if len(rows) > 9:
            self.assertEqual(new_rows[0].split("\t")[:2], ["word0000", "parola0000"], what)
            self.assertEqual(new_rows[-1].split("\t")[:2], ["word3999", "parola3999"], what)
        dry = run(IMPORTER, "--dry-run", self.list_file("one.tsv"), cwd=self.dir)
        self.assertEqual(dry.returncode, 0, what + "\n" + dry.stderr)
        self.assertEqual(self.files(), before, what + ": the readers wrote nothing")

        # The next import finishes what the killed one left, then adds its own.
        added = run(IMPORTER, self.list_file("one.tsv"), cwd=self.dir)
        self.assertEqual(added.returncode, 0, what + "\n" + added.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, JOURNAL)), what)
        checked = run(CHECKER, self.dir, cwd=self.dir)
        self.assertEqual(checked.returncode, 0, what + "\n" + checked.stdout)
        self.assertEqual(self.exported(self.dir), rows + ["zebra\tzebra"], what)

    def test_a_killed_import_leaves_the_old_entries_or_all(self):
        whole, change = self.timed_imports(self.start_import, os.path.join(self.dir, JOURNAL))
        kills = [(fraction * whole, None, "start", fraction, signal.SIGKILL)
                 for fraction in WHOLE_FRACTIONS]
        for after, event in ((self.journal_there, "journal appeared"),
                             (self.entry_file_grown, "entry file grew")):
            # Ctrl+C too, every other time in the change.
            kills += [(fraction * change, after, event, fraction,
                       signal.SIGINT if n % 2 else signal.SIGKILL)
                      for n, fraction in enumerate(CHANGE_FRACTIONS)]
        journals_left = 0
        for delay, after, event, fraction, sent in kills:
            what = (f"{signal.Signals(sent).name} {delay * 1000:.2f} ms after the {event} "
                    f"({fraction:.0%} of {'an import' if after is None else 'a change'})")
            with self.subTest(what):
                self.killed_import(delay, after, sent)
                journals_left += self.journal_there()
                self.expect_old_or_all(what)
        # A kill the moment the journal appears comes before the change ends.
        self.assertGreater(journals_left, 0, "no kill came while the import was changing the files")

if __name__ == "__main__":
    unittest.main()
