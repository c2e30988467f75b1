"""Hostile files and destinations in a real terminal: the built vocabolo
driven in tmux.

A printer FIFO that nobody reads, a print command that never ends (with a
short job, and with 3,000 entries that fill its pipe) and a sort program that
never ends: in each wait SIGTERM, SIGHUP or SIGINT ends vocabolo as it does
at a prompt, with the terminal restored, the lock released and no child left
running. A journal that is a FIFO is refused at start-up before anything is
made. Two folders of links to one set of files share one lock.
"""

import fcntl
import os
import shutil
import signal
import stat
import struct
import subprocess
import sys
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import RESTORED_MODES, TmuxSession, report_after, tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    CHECKER, DATA_FILES, MAIN_MENU, PROGRAM, REPORT_MENU, VocaboloTest, answer, control, node,
    record)

NEVER_ENDS = "sleep 600 & echo $$ $! > pids; wait"


def dictionary(keys):
    """The three files of a dictionary holding `keys` (in key order: a list
    down the right links), each entry with its key as the Italian word too."""
    index = b"".join(node(0, n + 2 if n + 1 < len(keys) else 0, key) for n, key in enumerate(keys))
    return {"VOCABOLO.DAT": b"".join(record(key, key) for key in keys),
            "VOCABOLO.ISI": index,
            "VOCABOLO.MAP": control(1, len(keys), len(keys))}


def state(pid):
    """The process's state letter in /proc/PID/stat (R, S, Z, ...)."""
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def running(pid):
    """The process is there and not a zombie."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
@unittest.skipUnless(os.access(CHECKER, os.X_OK), "vocabolo-check is not built")
class HostileTest(VocaboloTest):
    def write_dictionary(self, keys, folder=None):
        for name, data in dictionary(keys).items():
            with open(os.path.join(folder or self.dir, name), "wb") as f:
                f.write(data)

    def program_pid(self, tmux):
        """The vocabolo that the pane's shell started."""
        shell = tmux.flag("pane_pid")
        with open(f"/proc/{shell}/task/{shell}/children") as f:
            children = f.read().split()
        for pid in children:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() == "vocabolo":
                    return int(pid)
        raise AssertionError(f"no vocabolo among {children}")

    def pids(self, name="pids"):
        """The pids a command wrote into a file of the folder."""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            data = self.read(name)
            if data and data.endswith(b"\n"):
                return [int(p) for p in data.split()]
            time.sleep(0.02)
        raise AssertionError(f"{name} was not written")

    def wait_until(self, what, done, timeout=10):
        """Polls `done` until it holds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if done():
                return
            time.sleep(0.02)
        raise AssertionError(f"{what} within {timeout} s")

    def wait_for_printer_open_wait(self, pid):
        """vocabolo waits for the FIFO's reader: it sleeps between its tries
        to open it, the only timed sleep of the print screen."""
        def sleeping():
            with open(f"/proc/{pid}/wchan") as f:
                return f.read().strip() == "hrtimer_nanosleep"
        self.wait_until("vocabolo waiting to open the printer", sleeping)

    def wait_for_full_pipe(self, pid):
        """A pipe that vocabolo writes holds all it will take: bytes are
        queued in it, none have come for a while, and vocabolo waits in poll
        (a printout's walk waits for nothing but room). How many bytes that
        is depends on the size of vocabolo's writes, a page of the printout
        at a time: a write that does not fit the pipe's last page of memory
        goes into new ones, so the pipe is full before its size is reached."""
        def queued():
            folder = f"/proc/{pid}/fd"
            for fd in os.listdir(folder):
                try:
                    if not os.readlink(os.path.join(folder, fd)).startswith("pipe:"):
                        continue
                    pipe = os.open(os.path.join(folder, fd), os.O_RDONLY | os.O_NONBLOCK)
                except OSError:
                    continue
                try:
                    return struct.unpack("i", fcntl.ioctl(pipe, termios.FIONREAD, b"\0" * 4))[0]
                finally:
                    os.close(pipe)
            return 0

        def polling():
            # Asleep in the kernel ("S" in /proc/PID/stat), as every kernel
            # shows a process waiting in poll for room in the pipe.
            return state(pid) == "S"

        seen = {"bytes": -1, "since": time.monotonic()}

        def full():
            now = queued()
            if now != seen["bytes"]:
                seen.update(bytes=now, since=time.monotonic())
            return now > 0 and polling() and time.monotonic() - seen["since"] > 0.3
        self.wait_until("the print command's pipe full", full)

    def assert_ended_by(self, tmux, number, children=()):
        """`number` ended vocabolo through its normal path."""
        pid = self.program_pid(tmux)
        before = {name: self.read(name) for name in DATA_FILES}
        os.kill(pid, number)
        self.assertEqual(tmux.wait_for_exit(timeout=10), 128 + number)
        modes = tmux.terminal_modes()
        for mode in RESTORED_MODES:
            self.assertTrue(modes.get(mode), f"{mode} is off: {modes}")
        self.assertEqual(tmux.flag("alternate_on"), "0", "still on the alternate screen")
        for child in children:
            self.assertFalse(running(child), f"child {child} left running")
        self.assertEqual({name: self.read(name) for name in DATA_FILES}, before)
        # The lock went with it, and the files are whole.
        checked = subprocess.run([CHECKER, self.dir], capture_output=True, text=True, timeout=30)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def report(self, tmux):
        tmux.wait_for(MAIN_MENU)
        answer(tmux, "p")
        tmux.wait_for(REPORT_MENU)

    def get_in_report(self, tmux, key):
        self.report(tmux)
        answer(tmux, "g")
        tmux.wait_for("Enter the key to get...")
        answer(tmux, key)

    def retrieve_all(self, tmux, sort):
        """S, R and the answer to the sort question."""
        self.report(tmux)
        answer(tmux, "s")
        tmux.wait_for("Search in a <F>ield, <A>nywhere or <R>etrieve all records?")
        answer(tmux, "r")
        tmux.wait_for("Do you want your Report in sorted order (Y/N)?")
        answer(tmux, sort)

    def test_a_printer_fifo_that_nobody_reads(self):
        self.write_dictionary(["cat", "dog"])
        os.mkfifo(self.path("printer"))
        tmux = self.start(env={"VOCABOLO_PRINTER": self.path("printer")})
        self.get_in_report(tmux, "dog")
        self.wait_for_printer_open_wait(self.program_pid(tmux))
        self.assertNotIn("EXIT:", tmux.capture())
        self.assert_ended_by(tmux, signal.SIGTERM)

    def test_a_print_command_that_never_ends(self):
        self.write_dictionary(["cat", "dog"])
        tmux = self.start(env={"VOCABOLO_PRINTER": "|" + NEVER_ENDS})
        self.get_in_report(tmux, "dog")
        children = self.pids()  # the job is short: the wait is for the command to end
        self.assert_ended_by(tmux, signal.SIGHUP, children)

    def test_a_print_command_that_never_reads_3000_entries(self):
        self.write_dictionary([f"word{n:05}" for n in range(3000)])
        tmux = self.start(env={"VOCABOLO_PRINTER": "|" + NEVER_ENDS})
        self.retrieve_all(tmux, "n")
        children = self.pids()
        tmux.wait_for("<S>top -")
        self.wait_for_full_pipe(self.program_pid(tmux))
        self.assert_ended_by(tmux, signal.SIGINT, children)

    def test_a_sort_program_that_never_ends(self):
        # vocabolo finds its zsort beside itself: a copy with one that hangs.
        bin_dir = os.path.join(self.dir, "bin")
        os.mkdir(bin_dir)
        shutil.copy(PROGRAM, bin_dir)
        zsort = os.path.join(bin_dir, "zsort")
        with open(zsort, "w") as f:
            f.write("#!/bin/sh\necho $$ > zsort.pid\nexec sleep 600\n")
        os.chmod(zsort, os.stat(zsort).st_mode | stat.S_IXUSR)
        self.write_dictionary(["cat", "dog"])
        tmux = self.start([os.path.join(bin_dir, "vocabolo")])
        self.retrieve_all(tmux, "y")
        tmux.wait_for("What Field do you want to Sort on? (1, 2 or 3):")
        answer(tmux, "1")
        tmux.wait_for("Loading Sort Routine")
        children = self.pids("zsort.pid")
        self.assert_ended_by(tmux, signal.SIGTERM, children)

    def test_a_journal_that_is_a_fifo_is_refused_before_anything_is_made(self):
        os.mkfifo(self.path("VOCABOLO.JNL"))
        tmux = self.start()
        screen = tmux.wait_until(lambda s: "EXIT:" in s, what="the program to end")
        self.assertIn("Path not found. No recovery possible. Program aborting.", screen)
        self.assertIn("vocabolo: VOCABOLO.JNL is a FIFO, not a file", screen)
        self.assertEqual(tmux.wait_for_exit(), 66, "a file that is not a file")
        self.assertEqual(sorted(os.listdir(self.dir)), ["USR.SCR", "VOCABOLO.JNL"])

    def test_two_folders_of_links_to_one_set_of_files_share_one_lock(self):
        real = os.path.join(self.dir, "real")
        os.mkdir(real)
        self.write_dictionary(["cat", "dog"], real)
        for folder in ("A", "B"):
            os.mkdir(self.path(folder))
            shutil.copy(self.path("USR.SCR"), self.path(folder))
            for name in DATA_FILES:
                os.symlink(os.path.join("..", "real", name), os.path.join(self.path(folder), name))
        first = TmuxSession(report_after([PROGRAM]), cwd=self.path("A"),
                            env={"LANG": "C.UTF-8", "VOCABOLO_PRINTER": ""})
        first.start()
        self.addCleanup(first.kill)
        first.wait_for("     2 WORDS")
        first.wait_for(MAIN_MENU)

        second = subprocess.run([PROGRAM], cwd=self.path("B"), stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(second.returncode, 75)
        self.assertEqual(second.stdout, "", "nothing was drawn")
        self.assertRegex(second.stderr, r"^vocabolo: the dictionary in .*/B is in use by "
                                        r"vocabolo \(pid \d+\)\n$")
        checked = subprocess.run([CHECKER, self.path("B")], capture_output=True, text=True,
                                 timeout=30)
        self.assertEqual(checked.returncode, 0, "it may be checked while the first works")
        self.assertIn("The dictionary is whole: 2 entries.", checked.stdout)

        answer(first, "e")
        self.assertEqual(first.wait_for_exit(), 0)
        checked = subprocess.run([CHECKER, self.path("B")], capture_output=True, text=True,
                                 timeout=30)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)


if __name__ == "__main__":
    unittest.main()
