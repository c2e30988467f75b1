#!/usr/bin/env python3
"""What a key costs vocabolo in a real terminal, against a bare curses echo.

Both programs run on a pseudo-terminal of 80 x 25 (TERM=xterm-256color,
UTF-8) that this script drives itself: no tmux in between, its output read
as fast as it comes.

- vocabolo: Add at the main menu, then keys into the English field (20
  characters).
- curses_field_echo (built beside the benchmarks): a 20-character field read
  with a blocking wgetch and drawn and refreshed for every key.

1. CPU of a paste: 10,000 keys written at once (ten letters, then ten
   Backspaces, 500 times: every key changes the field). The CPU time of the
   process from just before the paste until it is idle again, read from its
   CPU clock (nanoseconds). Goal: vocabolo at most 1.0 x the echo.
2. Key to echo: one letter written, the time until the program's output
   holds it; then a Backspace and a pause. The letters go to the two
   programs in turn, so that the machine's other work weighs on both alike.
   The median of 300 each. Goal: vocabolo at most 1.0 x the echo.

    bench/terminal_paste_and_echo.py [build-dir] [--rounds N]
"""

import argparse
import fcntl
import os
import shutil
import statistics
import struct
import subprocess
import tempfile
import termios
import threading
import time

MAIN_MENU = b"nd Program:"
ADD_SCREEN = b"BACKSPACE"
ECHO_READY = b"FIELD READY"
PASTE = (b"abcdefghij" + b"\x7f" * 10) * 500
LETTERS = b"klmnopqrstuvwxyz"


def cpu_clock(pid):
    """The clock id of another process's CPU time (Linux: CPUCLOCK_SCHED of the process)."""
    return ((~pid) << 3) | 2


class PtyProgram:
    """A program on a pseudo-terminal of its own; its output is drained by a thread."""

    def __init__(self, argv, cwd):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   VOCABOLO_PRINTER="", VOCABOLO_PRINTER_CHARSET="")
        env.pop("ESCDELAY", None)

        def controlling_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave, stdout=slave,
                                        stderr=slave, preexec_fn=controlling_terminal,
                                        close_fds=True)
        os.close(slave)
        self.clock = cpu_clock(self.process.pid)
        self.output = bytearray()
        self.lock = threading.Condition()
        self.reader = threading.Thread(target=self._drain, daemon=True)
        self.reader.start()

    def _drain(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            with self.lock:
                if not chunk:
                    self.closed = True
                    self.lock.notify_all()
                    return
                self.output += chunk
                self.lock.notify_all()

    def mark(self):
        with self.lock:
            return len(self.output)

    def wait_for(self, needle, since=0, timeout=10.0):
        """Waits until the output from offset `since` holds `needle`."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while self.output.find(needle, since) < 0:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise RuntimeError(f"{needle!r} never came; the output ends "
                                       f"{bytes(self.output[-300:])!r}")
                self.lock.wait(left)

    def write(self, data):
        view = memoryview(data)
        while view:
            written = os.write(self.master, view)
            view = view[written:]

    def cpu(self):
        return time.clock_gettime(self.clock)

    def wait_idle(self, quiet=0.3, timeout=60.0):
        """Waits until the process has used less than 1 ms of CPU in `quiet`
        seconds; returns its CPU time at the start of that stretch."""
        deadline = time.monotonic() + timeout
        last = self.cpu()
        while time.monotonic() < deadline:
            time.sleep(quiet)
            now = self.cpu()
            if now - last < 0.001:
                return last
            last = now
        raise RuntimeError("the program never went idle")

    def stop(self):
        self.process.kill()
        self.process.wait()
        os.close(self.master)


def paste_cpu(program):
    before = program.cpu()
    program.write(PASTE)
    return program.wait_idle() - before


def echo_delay(program, letter):
    """One letter written; the time until the output holds it. Then a
    Backspace takes it back."""
    since = program.mark()
    start = time.perf_counter()
    program.write(letter)
    program.wait_for(letter, since)
    delay = time.perf_counter() - start
    program.write(b"\x7f")
    return delay


def start_vocabolo(build, workdir):
    shutil.copy(os.path.join(build, "bin", "USR.SCR"), workdir)
    program = PtyProgram([os.path.join(build, "bin", "vocabolo")], workdir)
    program.wait_for(MAIN_MENU, timeout=20)
    since = program.mark()
    program.write(b"a\r")
    program.wait_for(ADD_SCREEN, since)
    program.wait_idle()
    return program


def start_echo(build, workdir):
    program = PtyProgram([os.path.join(build, "bench", "curses_field_echo")], workdir)
    program.wait_for(ECHO_READY)
    program.wait_idle()
    return program


def measure(build, rounds):
    """Both programs side by side: the pastes one after the other, then the
    letters in turn, one to each, so that what else the machine does weighs
    on both alike."""
    with tempfile.TemporaryDirectory(prefix="vocabolo-bench-") as vocabolo_dir, \
            tempfile.TemporaryDirectory(prefix="vocabolo-bench-") as echo_dir:
        vocabolo = start_vocabolo(build, vocabolo_dir)
        echo = start_echo(build, echo_dir)
        try:
            cpu = {"vocabolo": paste_cpu(vocabolo), "echo": paste_cpu(echo)}
            delays = {"vocabolo": [], "echo": []}
            for i in range(rounds):
                letter = LETTERS[i % len(LETTERS):][:1]
                delays["vocabolo"].append(echo_delay(vocabolo, letter))
                time.sleep(0.015)
                delays["echo"].append(echo_delay(echo, letter))
                time.sleep(0.015)
        finally:
            vocabolo.stop()
            echo.stop()
    return cpu, delays


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build"))
    parser.add_argument("--rounds", type=int, default=300)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    keys = len(PASTE)
    cpu, delays = measure(args.build, args.rounds)
    vocabolo_cpu, echo_cpu = cpu["vocabolo"], cpu["echo"]
    print(f"paste of {keys} keys, CPU: vocabolo {vocabolo_cpu * 1000:.1f} ms "
          f"({vocabolo_cpu / keys * 1e6:.1f} us a key), curses echo {echo_cpu * 1000:.1f} ms "
          f"({echo_cpu / keys * 1e6:.1f} us a key): {vocabolo_cpu / echo_cpu:.2f} x (goal <= 1.0)")
    v = statistics.median(delays["vocabolo"]) * 1e6
    e = statistics.median(delays["echo"]) * 1e6
    print(f"key to echo, median of {args.rounds}: vocabolo {v:.0f} us, curses echo {e:.0f} us: "
          f"{v / e:.2f} x (goal <= 1.0)")


if __name__ == "__main__":
    main()
