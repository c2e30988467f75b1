"""Readers beside a vocabolo at work: the built programs, vocabolo in tmux.

While a vocabolo works on a dictionary, vocabolo-export and vocabolo-check
read it and give its entries; a second vocabolo and a vocabolo-import are
refused, in the same words and with the same status, naming the vocabolo
and its process. A change in progress (here the test's own, holding the
change lock as a vocabolo does while it changes the files, with its journal
there and its entry half stored) keeps the readers waiting, and they say so;
once it is over they read the dictionary as it left it, whole.
"""

import fcntl
import os
import re
import struct
import subprocess
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    CHECKER, DATA_FILES, EXPORTER, IMPORTER, MAIN_MENU, PROGRAM, VocaboloTest, add_entry, answer,
    control, node, record)

# The byte of the entry file whose lock is the change lock.
CHANGE_LOCK_BYTE = 1 << 40


def journal(entries, index, ctrl):
    """A journal of a change that writes over no record in use: the files'
    old lengths, no record, its checksum."""
    body = b"VOCJRNL3" + struct.pack("<QQQI", entries, index, ctrl, 0)
    return body + struct.pack("<I", zlib.crc32(body))


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(all(os.access(p, os.X_OK) for p in (PROGRAM, CHECKER, IMPORTER, EXPORTER)),
                     "the programs are not built")
class ReadersBesideAVocaboloTest(VocaboloTest):
    def run_program(self, *command):
        return subprocess.run(command, cwd=self.dir, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60)

    def exported(self):
        result = self.run_program(EXPORTER)
        self.assertEqual(result.returncode, 0, result.stderr)
        return [row.rstrip("\t") for row in result.stdout.splitlines()[1:]]

    def files(self):
        return {name: self.read(name) for name in DATA_FILES + ("VOCABOLO.JNL",)}

    def test_export_and_check_read_beside_it_and_writers_are_refused(self):
        self.write("words.tsv", "cat\tgatto\ndog\tcane\nowl\tgufo\n".encode())
        made = self.run_program(IMPORTER, "words.tsv")
        self.assertEqual(made.returncode, 0, made.stderr)
        vocabolo = self.start([PROGRAM])
        vocabolo.wait_for("     3 WORDS")
        vocabolo.wait_for(MAIN_MENU)

        self.assertEqual(self.exported(), ["cat\tgatto", "dog\tcane", "owl\tgufo"])
        checked = self.run_program(CHECKER)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertIn("The dictionary is whole: 3 entries.", checked.stdout)

        # A second writer is refused, in the same words from each program.
        second = self.run_program(PROGRAM)
        found = re.fullmatch(r"vocabolo: (the dictionary in .* is in use by vocabolo "
                             r"\(pid (\d+)\))\n", second.stderr)
        self.assertIsNotNone(found, second.stderr)
        self.assertEqual(second.returncode, 75)
        with open(f"/proc/{found.group(2)}/comm") as comm:
            self.assertEqual(comm.read().strip(), "vocabolo")
        importer = self.run_program(IMPORTER, "words.tsv")
        self.assertEqual(importer.stderr, f"vocabolo-import: {found.group(1)}\n")
        self.assertEqual(importer.returncode, 75)
        writer = found.group(2)

        # A change in progress: its journal there, its entry half stored.
        before = self.files()
        # Written through the locked file only: closing another descriptor of
        # it would let go of the lock.
        with open(self.path("VOCABOLO.DAT"), "r+b", buffering=0) as entries:
            fcntl.lockf(entries, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, CHANGE_LOCK_BYTE)
            self.write("VOCABOLO.JNL", journal(3 * 468, 3 * 25, 56))
            os.pwrite(entries.fileno(), record("zebra", "zebra")[:300], 3 * 468)
            readers = [subprocess.Popen(command, cwd=self.dir, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
                       for command in ([EXPORTER], [CHECKER])]
            for reader, name in zip(readers, ("vocabolo-export", "vocabolo-check")):
                self.assertEqual(reader.stderr.readline(),
                                 f"{name}: waiting for vocabolo (pid {writer}) to end a "
                                 "change...\n")
            # The change is made: the entry whole, node 3 links it, the
            # control record counts it, the journal goes.
            os.pwrite(entries.fileno(), record("zebra", "zebra"), 3 * 468)
            self.write("VOCABOLO.ISI", before["VOCABOLO.ISI"][:50] + node(0, 4, "owl")
                       + node(0, 0, "zebra"))
            self.write("VOCABOLO.MAP", control(2, 4, 4))
            os.remove(self.path("VOCABOLO.JNL"))
            fcntl.lockf(entries, fcntl.LOCK_UN, 1, CHANGE_LOCK_BYTE)
        exported, checked = (reader.communicate(timeout=60) for reader in readers)
        self.assertEqual(readers[0].returncode, 0, exported[1])
        self.assertEqual([row.rstrip("\t") for row in exported[0].splitlines()[1:]],
                         ["cat\tgatto", "dog\tcane", "owl\tgufo", "zebra\tzebra"])
        self.assertEqual(readers[1].returncode, 0, checked[0] + checked[1])
        self.assertIn("The dictionary is whole: 4 entries.", checked[0])

        # The test's change taken back, vocabolo goes on as it was.
        for name, data in before.items():
            if data is None:
                continue
            self.write(name, data)
        add_entry(vocabolo, "eel", "anguilla")
        vocabolo.wait_for("     4 WORDS")
        self.assertEqual(self.exported(),
                         ["cat\tgatto", "dog\tcane", "eel\tanguilla", "owl\tgufo"])
        vocabolo.wait_for(MAIN_MENU)
        answer(vocabolo, "e")
        self.assertEqual(vocabolo.wait_for_exit(), 0)


if __name__ == "__main__":
    unittest.main()
