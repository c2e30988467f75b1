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
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vocabolo_e2e import CHECKER, DATA_FILES, EXPORTER, IMPORTER  # noqa: E402

JOURNAL = "VOCABOLO.JNL"
ENTRY_FILE = "VOCABOLO.DAT"
OLD = [f"old{n:02d}\tvecchio{n:02d}" for n in range(9)]
NEW = [f"word{n:04d}\tparola{n:04d}\tsuono\tan English phrase {n}\t\tuna frase {n}"
       for n in range(4000)]
# Of a whole import, from its start: every sixtieth, then beyond its end.
WHOLE_FRACTIONS = [n / 60 for n in range(61)] + [1.25, 1.5, 2.0, 3.0]
# Of the change, from the moment its journal appears or the entry file grows.
CHANGE_FRACTIONS = [n / 10 for n in range(10)]
TIMED_IMPORTS = 3


def run(*command, cwd):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=60)


def spin_until(done):
    """Polls without sleeping: the moments here are a few milliseconds apart."""
    while not done():
        pass


@unittest.skipUnless(os.access(IMPORTER, os.X_OK), "vocabolo-import is not built")
@unittest.skipUnless(os.access(EXPORTER, os.X_OK), "vocabolo-export is not built")
@unittest.skipUnless(os.access(CHECKER, os.X_OK), "vocabolo-check is not built")
class KilledImportTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vocabolo-kill-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.pristine = os.path.join(self.work, "pristine")
        self.dir = os.path.join(self.work, "dictionary")
        os.mkdir(self.pristine)
        self.write_list("old.tsv", OLD)
        self.write_list("new.tsv", NEW)
        self.write_list("one.tsv", ["zebra\tzebra"])
        made = run(IMPORTER, os.path.join(self.work, "old.tsv"), cwd=self.pristine)
        self.assertEqual(made.returncode, 0, made.stderr)
        self.old_rows = self.exported(self.pristine)
        self.assertEqual(len(self.old_rows), 9)
        self.old_entry_file_size = os.path.getsize(os.path.join(self.pristine, ENTRY_FILE))

    def write_list(self, name, rows):
        with open(os.path.join(self.work, name), "w", encoding="utf-8") as out:
            out.write("\n".join(rows) + "\n")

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
        return subprocess.Popen([IMPORTER, os.path.join(self.work, "new.tsv")], cwd=self.dir,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def journal_there(self):
        return os.path.exists(os.path.join(self.dir, JOURNAL))

    def entry_file_grown(self):
        return os.path.getsize(os.path.join(self.dir, ENTRY_FILE)) > self.old_entry_file_size

    def timed_import(self):
        """How long a whole import takes, and its change: from the journal
        appearing to its removal. Polled as the kills poll."""
        importer = self.start_import()
        started = time.monotonic()
        journal_seen = journal_gone = None
        while importer.poll() is None:
            there = self.journal_there()
            if there and journal_seen is None:
                journal_seen = time.monotonic()
            if not there and journal_seen is not None and journal_gone is None:
                journal_gone = time.monotonic()
        ended = time.monotonic()
        self.assertEqual(importer.returncode, 0)
        change = (journal_gone or ended) - (journal_seen or started)
        return ended - started, change

    def killed_import(self, delay, after=None, sent=signal.SIGKILL):
        """Starts the import on the pristine dictionary and stops it by
        signal `delay` seconds after its start, or after the event `after`."""
        importer = self.start_import()
        if after is not None:
            # Wait for the event (or the import to end) ...
            spin_until(lambda: importer.poll() is not None or after())
        # ... then the delay before the kill.
        if delay > 0:
            until = time.monotonic() + delay
            spin_until(lambda: time.monotonic() >= until)
        importer.send_signal(sent)
        importer.wait(timeout=60)

    def expect_old_or_all(self, what):
        """What a killed import leaves, to every program."""
        checked = run(CHECKER, self.dir, cwd=self.dir)
        self.assertEqual(checked.returncode, 0, what + "\n" + checked.stdout + checked.stderr)
        before = self.files()
        rows = self.exported(self.dir)
        new_rows = rows[len(self.old_rows):]
        self.assertEqual(rows[:len(self.old_rows)], self.old_rows, what)
        self.assertIn(len(rows), (9, 9 + len(NEW)), what)
        if len(rows) > 9:
            self.assertEqual(new_rows[0].split("\t")[:2], ["word0000", "parola0000"], what)
            self.assertEqual(new_rows[-1].split("\t")[:2], ["word3999", "parola3999"], what)
        dry = run(IMPORTER, "--dry-run", os.path.join(self.work, "one.tsv"), cwd=self.dir)
        self.assertEqual(dry.returncode, 0, what + "\n" + dry.stderr)
        self.assertEqual(self.files(), before, what + ": the readers wrote nothing")

        # The next import finishes what the killed one left, then adds its own.
        added = run(IMPORTER, os.path.join(self.work, "one.tsv"), cwd=self.dir)
        self.assertEqual(added.returncode, 0, what + "\n" + added.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, JOURNAL)), what)
        checked = run(CHECKER, self.dir, cwd=self.dir)
        self.assertEqual(checked.returncode, 0, what + "\n" + checked.stdout)
        self.assertEqual(self.exported(self.dir), rows + ["zebra\tzebra"], what)

    def test_a_killed_import_leaves_the_old_entries_or_all(self):
        timings = [self.timed_import() for _ in range(TIMED_IMPORTS)]
        whole = statistics.median(t[0] for t in timings)
        change = statistics.median(t[1] for t in timings)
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
