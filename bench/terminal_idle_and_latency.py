#!/usr/bin/env python3
"""The program at rest and at a key, in a real terminal (tmux).

1. vocabolo waiting 10 s at the main menu, once the cursor mark stands: the
   CPU it used, from /proc (user + system time of the process), as a share
   of one core (goal: under 1%); and how often it woke, counted as the
   times it gave up the processor (voluntary and involuntary context
   switches in /proc/PID/status), per second. Goal: no wake-ups at all,
   since nothing on the screen changes until a key.
2. The delay from a key sent with tmux to its character on the screen: the
   key is sent, then the pane is captured until the character shows. The same
   is measured for `cat` echoing a key, which shows what tmux and the capture
   themselves cost. Target: under 20 ms.
3. A paste of 500 characters and Enter into the 20-character key field of an
   Add: the time until the next field waits. The 480 characters that do not
   fit must not hold the screen (a tone of one tick each would be 26 s).

    bench/terminal_idle_and_latency.py [build-dir]
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from tmux_harness import TmuxSession  # noqa: E402

MAIN_MENU = "<E>nd Program:"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def wake_ups(pid):
    """The times the process has given up the processor so far."""
    kinds = ("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")
    with open(f"/proc/{pid}/status") as f:
        return sum(int(line.split()[1]) for line in f if line.startswith(kinds))


def pane_pid(tmux):
    out = tmux._tmux("display-message", "-p", "-t", tmux.target, "#{pane_pid}")
    return int(out.stdout.strip())


def key_delays(tmux, row, column, keys, reset):
    """Sends each key and times until it shows at (row, column)."""
    delays = []
    for key in keys:
        reset()
        start = time.perf_counter()
        tmux.send_text(key)
        while tmux.row(row)[column - 1:column] != key:
            if time.perf_counter() - start > 2:
                raise RuntimeError(f"{key!r} did not show")
        delays.append((time.perf_counter() - start) * 1000)
    return delays


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
    # The program runs in a directory of its own: a relative build directory would not be found.
    build = os.path.abspath(build)
    program = os.path.join(build, "bin", "vocabolo")
    with tempfile.TemporaryDirectory() as workdir:
        shutil.copy(os.path.join(build, "bin", "USR.SCR"), workdir)
        with TmuxSession([program], cwd=workdir, env={"LANG": "C.UTF-8"}, term="xterm-256color") as tmux:
            tmux.wait_for(MAIN_MENU)
            pid = pane_pid(tmux)
            time.sleep(0.5)  # the mark stands by then
            before, woken, start = cpu_seconds(pid), wake_ups(pid), time.perf_counter()
            time.sleep(10)
            used, elapsed = cpu_seconds(pid) - before, time.perf_counter() - start
            woken = wake_ups(pid) - woken
            print(f"idle at the main menu: {used:.3f} s of CPU in {elapsed:.1f} s "
                  f"= {100 * used / elapsed:.2f}% of one core (goal < 1%)")
            print(f"idle at the main menu: {woken} wake-ups in {elapsed:.1f} s "
                  f"= {woken / elapsed:.1f} a second (goal 0)")

            # The menu's answer cell is row 23, column 73; Backspace clears it again.
            letters = "xyzwvu" * 5
            program_delays = key_delays(tmux, 23, 73, letters, lambda: (tmux.send_bytes(b"\x7f"), time.sleep(0.05)))

            tmux.send_bytes(b"\x7f")
            tmux.send_text("a")
            tmux.send_keys("Enter")
            tmux.wait_for("Press the BACKSPACE key")
            pasted = "abcdefghijklmnopqrstuvwxy" * 20
            start = time.perf_counter()
            tmux.send_text(pasted)
            tmux.send_keys("Enter")
            # The Italian field's bar takes the cursor mark once Enter is handled.
            tmux.wait_until(lambda screen: "\u2591" in screen.split("\n")[5][29:32], timeout=60,
                            what="the next field")
            paste_seconds = time.perf_counter() - start

        with TmuxSession(["sh", "-c", "stty raw -echo; cat"], cwd=workdir) as tmux:
            time.sleep(0.3)
            echo_delays = []
            for i, key in enumerate("abcdefghij" * 3):
                start = time.perf_counter()
                tmux.send_text(key)
                tmux.wait_until(lambda screen, n=i + 1: len(screen.replace("\n", "").strip()) >= n,
                                timeout=2)
                echo_delays.append((time.perf_counter() - start) * 1000)

    def summary(delays):
        return f"median {statistics.median(delays):.1f} ms, max {max(delays):.1f} ms"

    print(f"key to screen, vocabolo: {summary(program_delays)} (target < 20 ms)")
    print(f"key to screen, cat (tmux and capture alone): {summary(echo_delays)}")
    print(f"a paste of 500 characters into a 20-character field: {paste_seconds:.2f} s")


if __name__ == "__main__":
    main()
