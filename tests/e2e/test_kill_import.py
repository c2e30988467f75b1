"""An import killed at any moment: the built vocabolo-import, killed by signal.

A list of 4,000 rows goes into a small dictionary, and the import is killed
with SIGKILL after a spread of delays, from its first instant to beyond its
end, and again right after its journal appears, a few hundred microseconds
apart (half of those by SIGINT, as Ctrl+C sends it). After each kill, with
no step by hand: vocabolo-check finds the
dictionary whole (a journal the next opening finishes is no damage), an
export and a dry run work and write nothing, the dictionary holds the old
entries or the old and every new one, and the next import finishes what
the killed one left and adds its own.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vocabolo_e2e import BUILD, CHECKER, DATA_FILES  # noqa: E402

IMPORTER = os.path.join(BUILD, "bin", "vocabolo-import")
EXPORTER = os.path.join(BUILD, "bin", "vocabolo-export")
JOURNAL = "VOCABOLO.JNL"
OLD = [f"old{n:02d}\tvecchio{n:02d}" for n in range(9)]
NEW = [f"word{n:04d}\tparola{n:04d}\tsuono\tan English phrase {n}\t\tuna frase {n}"
       for n in range(4000)]
# Every quarter of a millisecond up to 15 ms, then beyond the import's end.
DELAYS = [n / 4000 for n in range(61)] + [0.02, 0.03, 0.05, 0.08]
# After the journal appears.
JOURNAL_DELAYS = [n / 10000 for n in range(0, 30, 3)]


def run(*command, cwd):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=60)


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

    def write_list(self, name, rows):
        with open(os.path.join(self.work, name), "w", encoding="utf-8") as out:
            out.write("\n".join(rows) + "\n")

    def exported(self, folder):
        result = run(EXPORTER, "--order=file", cwd=folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        # The rows without their header, empty cells at the end left off.
        return [row.rstrip("\t") for row in result.stdout.splitlines()[1:]]

    def files(self):
        names = DATA_FILES + (JOURNAL,)
        return {n: open(os.path.join(self.dir, n), "rb").read()
                for n in names if os.path.exists(os.path.join(self.dir, n))}

    def killed_import(self, delay, after_journal, sent=signal.SIGKILL):
        """Starts the import on the pristine dictionary and stops it by signal."""
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.copytree(self.pristine, self.dir)
        importer = subprocess.Popen([IMPORTER, os.path.join(self.work, "new.tsv")], cwd=self.dir,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        journal = os.path.join(self.dir, JOURNAL)
        if after_journal:
            # Wait for the journal to appear (or the import to end) ...
            while importer.poll() is None and not os.path.exists(journal):
                pass
        # ... then the deliberate delay before the kill.
        time.sleep(delay)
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
        journals_left = 0
        for after_journal, delays in ((False, DELAYS), (True, JOURNAL_DELAYS)):
            for n, delay in enumerate(delays):
                # Ctrl+C too, every other time after the journal appears.
                sent = signal.SIGINT if after_journal and n % 2 else signal.SIGKILL
                what = f"{signal.Signals(sent).name} {delay * 1000:.2f} ms after the " + (
                    "journal appeared" if after_journal else "start")
                with self.subTest(what):
                    self.killed_import(delay, after_journal, sent)
                    journals_left += os.path.exists(os.path.join(self.dir, JOURNAL))
                    self.expect_old_or_all(what)
        self.assertGreater(journals_left, 0, "no kill came while the import was changing the files")


if __name__ == "__main__":
    unittest.main()
