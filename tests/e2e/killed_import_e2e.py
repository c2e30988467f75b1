"""What the tests of killed imports share: a work folder holding the word
lists and a pristine dictionary of the old rows, the built programs run in a
folder, and the moments of a kill, found by events and by how long an import
and its change take in the same run, so that a slow machine moves them with
it.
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

from vocabolo_e2e import IMPORTER  # noqa: E402

JOURNAL = "VOCABOLO.JNL"
OLD = [f"old{n:02d}\tvecchio{n:02d}" for n in range(9)]
# Of the change, from the moment its journal appears: the first kill at once.
CHANGE_FRACTIONS = [n / 10 for n in range(10)]
TIMED_IMPORTS = 3


def run(*command, cwd):
    return subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=60)


def spin_until(done):
    """Polls without sleeping: the moments here are a few milliseconds apart."""
    while not done():
        pass


class KilledImportFixture(unittest.TestCase):
    """self.work holds old.tsv (OLD), new.tsv (the class's NEW) and one.tsv
    (one row, "zebra"), and self.pristine a dictionary of OLD."""

    NEW = []

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vocabolo-kill-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        for name, rows in (("old.tsv", OLD), ("new.tsv", self.NEW), ("one.tsv", ["zebra\tzebra"])):
            with open(os.path.join(self.work, name), "w", encoding="utf-8") as out:
                out.write("\n".join(rows) + "\n")
        self.pristine = os.path.join(self.work, "pristine")
        os.mkdir(self.pristine)
        made = run(IMPORTER, self.list_file("old.tsv"), cwd=self.pristine)
        self.assertEqual(made.returncode, 0, made.stderr)

    def list_file(self, name):
        return os.path.join(self.work, name)

    def start_import(self, folder, name="new.tsv"):
        return subprocess.Popen([IMPORTER, self.list_file(name)], cwd=folder,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def timed_imports(self, start, journal):
        """The median time of a whole import and of its change (from the
        journal appearing to its removal) over TIMED_IMPORTS imports, each
        begun by start(), polled as the kills poll."""
        timings = []
        for _ in range(TIMED_IMPORTS):
            importer = start()
            started = time.monotonic()
            journal_seen = journal_gone = None
            while importer.poll() is None:
                there = os.path.exists(journal)
                if there and journal_seen is None:
                    journal_seen = time.monotonic()
                if not there and journal_seen is not None and journal_gone is None:
                    journal_gone = time.monotonic()
            ended = time.monotonic()
            self.assertEqual(importer.returncode, 0)
            timings.append((ended - started, (journal_gone or ended) - (journal_seen or started)))
        return (statistics.median(t[0] for t in timings),
                statistics.median(t[1] for t in timings))

    @staticmethod
    def kill(importer, delay, after=None, sent=signal.SIGKILL):
        """Stops the import by signal `sent` `delay` seconds after now, or
        after the event `after` (or the import's end)."""
        if after is not None:
            spin_until(lambda: importer.poll() is not None or after())
        if delay > 0:
            until = time.monotonic() + delay
            spin_until(lambda: time.monotonic() >= until)
        importer.send_signal(sent)
        importer.wait(timeout=60)
