"""Hostile files and destinations in a real terminal: the built vocabolo
driven in tmux.

A printer FIFO that nobody reads, a print command that never ends (with a
short job, and with 3,000 entries that fill its pipe) and a sort program that
never ends: in each wait SIGTERM, SIGHUP or SIGINT ends vocabolo as it does
at a prompt, with the terminal restored, the lock released and no child left
running. A journal that is a FIFO is refused at start-up before anything is
made. Two folders of links to one set of files share one lock.
"""

import os
import shutil
import signal
import stat
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import process_watch  # noqa: E402
from process_watch import (  # noqa: E402
    command_name, descriptor_targets, queued_in_pipe, running, wait_for_retries)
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
        children = process_watch.children(int(tmux.flag("pane_pid")))
        for pid in children:
            if command_name(pid) == "vocabolo":
                return pid
        raise AssertionError(f"no vocabolo among {children}")

    def pids(self, name="pids"):
        """The pids a command wrote into a file of the folder."""
        def written():
            data = self.read(name)
            return data is not None and data.endswith(b"\n")
        process_watch.wait_until(f"{name} written", written)
        return [int(p) for p in self.read(name).split()]

    def wait_for_printer_open_wait(self, pid, fifo):
        """vocabolo, past the prompt, waits for the FIFO's reader: it sleeps
        between its tries to open it, and the FIFO is not open."""
        def not_open():
            return os.path.realpath(fifo) not in descriptor_targets(pid)
        wait_for_retries(pid, "vocabolo trying again to open the printer", not_open)

    def wait_for_full_pipe(self, pid):
        """A pipe that vocabolo writes holds all it will take: bytes are
        queued in it, and vocabolo has woken and tried again a few times
        without adding any (a printout's walk waits for nothing but room).
        How many bytes that is depends on the size of vocabolo's writes, a
        page of the printout at a time: a write that does not fit the pipe's
        last page of memory goes into new ones, so the pipe is full before
        its size is reached."""
        wait_for_retries(pid, "the print command's pipe full", lambda: queued_in_pipe(pid))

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
        # A child's own child dies a moment after its group is signalled,
        # and nobody can wait for it.
        for child in children:
            process_watch.wait_until(f"child {child} to end", lambda: not running(child))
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
        self.report(tmux)
        answer(tmux, "g")
        tmux.wait_for("Enter the key to get...")
        pid = self.program_pid(tmux)
        # The key and Enter seen read, so that vocabolo is past the prompt.
        process_watch.typed_and_read(pid, tmux.flag("pane_tty"),
                                     lambda: answer(tmux, "dog"), len("dog\r"))
        self.wait_for_printer_open_wait(pid, self.path("printer"))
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
