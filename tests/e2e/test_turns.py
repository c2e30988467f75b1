"""Writers and readers take turns: the built programs, vocabolo in tmux.

Readers (vocabolo-export, vocabolo-check) go side by side, but a change that
waits for them closes a gate behind them: imports go through among exports
run back to back without a pause, however many. vocabolo waits for a long
reader without giving the typed entry up: the prompt line names the reader
(here the test itself, holding a reader's lock as an export does), the entry
is stored once the reader is done, Escape gives the change up, and SIGTERM
ends the program at once. The tests wait for the locks the kernel lists in
/proc/locks and for what the screen shows, never for a time.
"""

import fcntl
import os
import re
import signal
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    EXPORTER, IMPORTER, MAIN_MENU, PROGRAM, VocaboloTest, add_entry)

F_OFD_SETLK = 37
# The bytes of the entry file whose locks are the change lock and the gate.
CHANGE_BYTE = 1 << 40
GATE_BYTE = CHANGE_BYTE + 1


def ofd_lock(fd, kind, start):
    """An open file description's lock of one byte (struct flock, x86-64 and
    the other 64-bit Linux ABIs)."""
    fcntl.fcntl(fd, F_OFD_SETLK, struct.pack("hhqqi4x", kind, os.SEEK_SET, start, 1, 0))


def lock_lines(path):
    """The lines of /proc/locks for the file at `path`, as (kind, access,
    pid, start, waiting)."""
    status = os.stat(path)
    wanted = f"{os.major(status.st_dev):02x}:{os.minor(status.st_dev):02x}:{status.st_ino}"
    found = []
    with open("/proc/locks") as locks:
        for line in locks:
            fields = line.split()[1:]
            waiting = fields[0] == "->"
            if waiting:
                fields = fields[1:]
            if len(fields) >= 6 and fields[4] == wanted:
                found.append((fields[0], fields[2], int(fields[3]), fields[5], waiting))
    return found


def wait_for_lock(path, predicate):
    """Waits until a lock of the file's that `predicate` takes is listed."""
    while not any(predicate(*line) for line in lock_lines(path)):
        pass


def session_holder(path):
    """The process holding a writer's session lock (a flock) on the file."""
    for kind, access, pid, _, waiting in lock_lines(path):
        if kind == "FLOCK" and access == "WRITE" and not waiting:
            return pid
    return None


def close_quietly(fd):
    try:
        os.close(fd)
    except OSError:
        pass


def this_program():
    with open("/proc/self/comm") as comm:
        return comm.read().strip()


@unittest.skipUnless(all(os.access(p, os.X_OK) for p in (PROGRAM, IMPORTER, EXPORTER)),
                     "the programs are not built")
class TurnsTest(VocaboloTest):
    def run_program(self, *command, **options):
        return subprocess.run(command, cwd=self.dir, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=120, **options)

    def import_rows(self, name, rows):
        self.write(name, "".join(row + "\n" for row in rows).encode())
        made = self.run_program(IMPORTER, name)
        self.assertEqual(made.returncode, 0, made.stderr)

    def exported(self):
        result = self.run_program(EXPORTER, "--order=file")
        self.assertEqual(result.returncode, 0, result.stderr)
        return [row.split("\t")[0] for row in result.stdout.splitlines()[1:]]

    def hold_a_readers_lock(self):
        """Reads as an export does, until the descriptor is closed: through
        the gate to the change lock."""
        reading = os.open(self.path("VOCABOLO.DAT"), os.O_RDONLY)
        self.addCleanup(close_quietly, reading)
        ofd_lock(reading, fcntl.F_RDLCK, GATE_BYTE)
        ofd_lock(reading, fcntl.F_RDLCK, CHANGE_BYTE)
        ofd_lock(reading, fcntl.F_UNLCK, GATE_BYTE)
        return reading

    def test_imports_take_their_turn_among_four_export_loops(self):
        self.import_rows("words.tsv", [f"word{n:04d}\tparola{n:04d}\tsuono\tphrase {n}"
                                       for n in range(3000)])
        loop = f"while :; do {EXPORTER} > /dev/null 2>&1; done"
        loops = [subprocess.Popen(["sh", "-c", loop], cwd=self.dir, start_new_session=True)
                 for _ in range(4)]
        for process in loops:
            self.addCleanup(process.wait)
            self.addCleanup(os.killpg, process.pid, signal.SIGKILL)
        entries = self.path("VOCABOLO.DAT")
        # An export reads.
        wait_for_lock(entries, lambda kind, access, pid, start, waiting:
                      kind == "OFDLCK" and access == "READ" and start == str(CHANGE_BYTE))
        # Each import would wait for the exports for ever, one always reading,
        # and give up after ten seconds, if they did not let it take its turn.
        for n in range(5):
            self.write("one.tsv", f"zebra{n}\tzebra\n".encode())
            added = self.run_program(IMPORTER, "one.tsv")
            self.assertEqual(added.returncode, 0, added.stderr)
        for process in loops:
            os.killpg(process.pid, signal.SIGKILL)
        self.assertEqual(self.exported()[3000:], [f"zebra{n}" for n in range(5)])

    @unittest.skipUnless(tmux_available(), "tmux is not installed")
    def test_vocabolo_names_a_long_reader_waits_for_it_and_escape_gives_the_add_up(self):
        self.import_rows("words.tsv", ["cat\tgatto", "dog\tcane"])
        vocabolo = self.start([PROGRAM])
        vocabolo.wait_for("     2 WORDS")
        notice = (f"waiting for {this_program()} (pid {os.getpid()}) to finish reading... "
                  "Esc gives up")

        reading = self.hold_a_readers_lock()
        before = {name: self.read(name) for name in ("VOCABOLO.DAT", "VOCABOLO.ISI")}
        add_entry(vocabolo, "eel", "anguilla")
        vocabolo.wait_for(notice)
        vocabolo.send_keys("Escape")
        vocabolo.wait_for(MAIN_MENU)
        self.assertIn("     2 WORDS", vocabolo.row(1))
        self.assertEqual({name: self.read(name) for name in before}, before, "nothing written")
        self.assertFalse(os.path.exists(self.path("VOCABOLO.JNL")))

        # Waited for, however long: stored once the reader is done.
        add_entry(vocabolo, "eel", "anguilla")
        vocabolo.wait_for(notice)
        os.close(reading)
        vocabolo.wait_for("     3 WORDS")
        self.assertNotIn("waiting for", vocabolo.capture())
        vocabolo.wait_for(MAIN_MENU)
        self.assertEqual(self.exported(), ["cat", "dog", "eel"])
        vocabolo.send_text("e")
        vocabolo.send_keys("Enter")
        self.assertEqual(vocabolo.wait_for_exit(), 0)

    @unittest.skipUnless(tmux_available(), "tmux is not installed")
    def test_a_signal_ends_vocabolos_wait_for_the_readers_at_once(self):
        self.import_rows("words.tsv", ["cat\tgatto", "dog\tcane"])
        vocabolo = self.start([PROGRAM])
        vocabolo.wait_for("     2 WORDS")
        vocabolo.wait_for(MAIN_MENU)
        entries = self.path("VOCABOLO.DAT")
        writer = session_holder(entries)
        self.assertIsNotNone(writer)

        self.hold_a_readers_lock()
        before = {name: self.read(name) for name in ("VOCABOLO.DAT", "VOCABOLO.ISI")}
        add_entry(vocabolo, "eel", "anguilla")
        # The change has closed the gate and waits for the change lock.
        wait_for_lock(entries, lambda kind, access, pid, start, waiting:
                      kind == "OFDLCK" and access == "WRITE" and start == str(CHANGE_BYTE)
                      and waiting)
        os.kill(writer, signal.SIGTERM)
        self.assertEqual(vocabolo.wait_for_exit(), 128 + signal.SIGTERM)
        self.assertEqual({name: self.read(name) for name in before}, before)
        self.assertFalse(os.path.exists(self.path("VOCABOLO.JNL")))


if __name__ == "__main__":
    unittest.main()
