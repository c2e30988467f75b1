#!/usr/bin/env python3
"""The printouts of a whole dictionary, in the real program in a real terminal.

A dictionary of 32,767 entries with random English words (a 15.3 MB entry
file, so that the order of the English words jumps about the file) is made
with vocabolo-import. vocabolo then runs in tmux, its printer the file
LPT1.TXT, and prints every entry (Search, Retrieve all), unsorted and sorted
on the English word, several times each. For each printout, from the last
answer (N to the sort question, F to the direction question) until the
printer file is whole:

- the program's own I/O counters from /proc/PID/io: bytes read (rchar and
  read_bytes), read calls (syscr), write calls (syscw);
- its time: the CPU time it used, from /proc/PID/schedstat (the work is all
  in the page cache, so this is its wall time without tmux's and this
  script's noise), and the wall time until the printer file was whole;
- for the sorted printout, also the CPU time the program used from the
  answer to the field question until the direction question stood (the
  entries are gathered there, while the user reads the question), and that
  added to the printout's;
- once more under `strace -c`, attached for that printout only: the calls of
  every kind (pread64, fstat, write, poll, rt_sigprocmask, rt_sigpending).

The references: the entry file's size for the bytes read, the unsorted
printout's time for the sorted one, and the copy of the printout's bytes by
a plain loop of 64 KiB reads and writes (and by cat) for the time. The sort
program's own run comes before the direction question and is not counted.

    bench/printouts.py [build-dir] [runs]
"""

import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from tmux_harness import TmuxSession  # noqa: E402

ENTRIES = 32767
RECORD_LENGTH = 468
MAIN_MENU = "<E>nd Program:"
REPORT_MENU = "<D>ata Entry Screen or <E>nd:"
SEARCH_KIND = "<R>etrieve all records?"
SORT_QUESTION = "in sorted order (Y/N)?"
FIELD_QUESTION = "Sort on? (1, 2 or 3):"
DIRECTION_QUESTION = "<F>orward or <R>everse order?"
COPY_QUESTION = "another copy (Y/N)?"
PRINTER_FILE = "LPT1.TXT"
STRACE_KINDS = ("pread64", "read", "fstat", "newfstatat", "write", "poll", "ppoll",
                "rt_sigprocmask", "rt_sigpending", "rt_sigtimedwait")


def word(rng, low, high):
    return "".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(low, high)))


def make_list(path):
    """Tab-separated, no header: the nine fields of each entry."""
    rng = random.Random(21)
    with open(path, "w", encoding="utf-8") as out:
        for _ in range(ENTRIES):
            fields = [word(rng, 5, 12), word(rng, 5, 12), word(rng, 5, 12)]
            fields += [" ".join(word(rng, 2, 9) for _ in range(6)) for _ in range(6)]
            out.write("\t".join(fields) + "\n")


def io_counters(pid):
    with open(f"/proc/{pid}/io") as f:
        return {name: int(value) for name, value in (line.split(": ") for line in f)}


def cpu_ns(pid):
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0])


def pane_pid(tmux):
    out = tmux._tmux("display-message", "-p", "-t", tmux.target, "#{pane_pid}")
    return int(out.stdout.strip())


def answer(tmux, prompt, text):
    tmux.wait_for(prompt, timeout=60)
    tmux.send_text(text)
    tmux.send_keys("Enter")


class Printouts:
    def __init__(self, tmux, pid, folder):
        self.tmux = tmux
        self.pid = pid
        self.printer = os.path.join(folder, PRINTER_FILE)
        self.length = None  # of a whole printout, known after the first

    def _measured(self, last_prompt, last_answer, after_prompt, strace_output=None):
        """Answers the last prompt and measures until the printer file is whole."""
        tmux = self.tmux
        tmux.wait_for(last_prompt, timeout=60)
        tracer = None
        if strace_output is not None:
            tracer = subprocess.Popen(["strace", "-c", "-p", str(self.pid), "-o", strace_output],
                                      stderr=subprocess.PIPE, text=True)
            tracer.stderr.readline()  # "strace: Process N attached"
        io_before, cpu_before = io_counters(self.pid), cpu_ns(self.pid)
        tmux.send_text(last_answer)
        start = time.perf_counter()
        tmux.send_keys("Enter")
        if self.length is None:
            tmux.wait_for(after_prompt, timeout=120)
            self.length = os.path.getsize(self.printer)
        else:
            while not os.path.exists(self.printer) or os.path.getsize(self.printer) < self.length:
                if time.perf_counter() - start > 120:
                    raise RuntimeError("the printout did not end")
        wall = time.perf_counter() - start
        io_after, cpu_after = io_counters(self.pid), cpu_ns(self.pid)
        if tracer is not None:
            tracer.send_signal(signal.SIGINT)  # detaches and writes the summary
            tracer.wait()
        tmux.wait_for(after_prompt, timeout=120)
        if os.path.getsize(self.printer) != self.length:
            raise RuntimeError("printouts of different lengths")
        result = {name: io_after[name] - io_before[name] for name in io_after}
        result["cpu"] = (cpu_after - cpu_before) / 1e9
        result["wall"] = wall
        return result

    def unsorted(self, strace_output=None):
        tmux = self.tmux
        os.path.exists(self.printer) and os.remove(self.printer)
        answer(tmux, REPORT_MENU, "s")
        answer(tmux, SEARCH_KIND, "r")
        return self._measured(SORT_QUESTION, "n", REPORT_MENU, strace_output)

    def sorted(self, strace_output=None):
        tmux = self.tmux
        os.path.exists(self.printer) and os.remove(self.printer)
        answer(tmux, REPORT_MENU, "s")
        answer(tmux, SEARCH_KIND, "r")
        answer(tmux, SORT_QUESTION, "y")
        tmux.wait_for(FIELD_QUESTION, timeout=60)
        cpu_before = cpu_ns(self.pid)
        answer(tmux, FIELD_QUESTION, "1")
        tmux.wait_for(DIRECTION_QUESTION, timeout=60)
        before_question = (cpu_ns(self.pid) - cpu_before) / 1e9
        result = self._measured(DIRECTION_QUESTION, "f", COPY_QUESTION, strace_output)
        result["before question"] = before_question
        answer(tmux, COPY_QUESTION, "n")
        tmux.wait_until(lambda s: REPORT_MENU in s and COPY_QUESTION not in s, timeout=60)
        return result


def copy_once(source, folder):
    """A plain loop of 64 KiB reads and writes into a new file, as the
    printer file is new at each printout; and cat doing the same."""
    target = os.path.join(folder, "copy.txt")
    os.path.exists(target) and os.remove(target)
    start = time.perf_counter()
    fin = os.open(source, os.O_RDONLY)
    fout = os.open(target, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    while True:
        chunk = os.read(fin, 65536)
        if not chunk:
            break
        os.write(fout, chunk)
    os.close(fin)
    os.close(fout)
    loop = time.perf_counter() - start
    os.remove(target)
    with open(target, "wb") as out:
        start = time.perf_counter()
        subprocess.run(["cat", source], stdout=out, check=True)
        cat = time.perf_counter() - start
    os.remove(target)
    return loop, cat


def strace_counts(path):
    counts = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 5 and parts[-1] in STRACE_KINDS and parts[3].isdigit():
                counts[parts[-1]] = int(parts[3])
    return counts


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    program = os.path.join(build, "bin", "vocabolo")
    with tempfile.TemporaryDirectory(prefix="vocabolo-bench-") as folder:
        words = os.path.join(folder, "words.tsv")
        make_list(words)
        dictionary = os.path.join(folder, "dictionary")
        os.mkdir(dictionary)
        subprocess.run([os.path.join(build, "bin", "vocabolo-import"), "--format=tsv", words],
                       cwd=dictionary, check=True, stdout=subprocess.DEVNULL)
        entry_bytes = os.path.getsize(os.path.join(dictionary, "VOCABOLO.DAT"))
        shutil.copy(os.path.join(build, "bin", "USR.SCR"), dictionary)
        env = {"LANG": "C.UTF-8", "VOCABOLO_PRINTER": "", "VOCABOLO_PRINTER_CHARSET": ""}
        with TmuxSession([program], cwd=dictionary, env=env, term="xterm-256color") as tmux:
            tmux.wait_for(MAIN_MENU, timeout=30)
            pid = pane_pid(tmux)
            answer(tmux, MAIN_MENU, "p")
            printouts = Printouts(tmux, pid, dictionary)
            printouts.unsorted()  # warms the page cache; learns the printout's length
            printer = os.path.join(dictionary, PRINTER_FILE)
            reference = os.path.join(folder, "printout.txt")
            shutil.copy(printer, reference)
            # In turns, so that a busy machine weighs on each alike.
            results = {"unsorted": [], "sorted": []}
            copies = {"loop": [], "cat": []}
            for _ in range(runs):
                results["unsorted"].append(printouts.unsorted())
                for name, seconds in zip(("loop", "cat"), copy_once(reference, folder)):
                    copies[name].append(seconds)
                results["sorted"].append(printouts.sorted())
            printout_bytes = printouts.length
            traced = {}
            if shutil.which("strace"):
                for kind in ("unsorted", "sorted"):
                    output = os.path.join(folder, f"strace-{kind}.txt")
                    getattr(printouts, kind)(output)
                    traced[kind] = strace_counts(output)
            loop, cat = statistics.median(copies["loop"]), statistics.median(copies["cat"])

    def median(kind, name):
        return statistics.median(r[name] for r in results[kind])

    print(f"dictionary: {ENTRIES} entries, entry file {entry_bytes:,} bytes; "
          f"printout {printout_bytes:,} bytes; medians of {runs} runs\n")
    print(f"copy of the printout's bytes: {loop * 1000:.2f} ms (64 KiB read/write loop), "
          f"cat {cat * 1000:.2f} ms\n")
    rows = []
    for kind in ("unsorted", "sorted"):
        read = median(kind, "rchar")
        rows.append((f"{kind}: bytes read (rchar)", f"{read:,.0f}", f"entry file {entry_bytes:,}",
                     read / entry_bytes, "3.0" if kind == "sorted" else ""))
        rows.append((f"{kind}: bytes read from the disk", f"{median(kind, 'read_bytes'):,.0f}", "", None, ""))
        rows.append((f"{kind}: read calls (syscr)", f"{median(kind, 'syscr'):,.0f}", "", None, ""))
        rows.append((f"{kind}: write calls (syscw)", f"{median(kind, 'syscw'):,.0f}", "", None, "2,000"))
    unsorted_cpu = median("unsorted", "cpu")
    sorted_cpu = median("sorted", "cpu")
    rows.append(("unsorted: time (CPU)", f"{unsorted_cpu * 1000:.1f} ms", f"copy {loop * 1000:.2f} ms",
                 unsorted_cpu / loop, "5.0"))
    rows.append(("unsorted: time (wall, to the last byte)", f"{median('unsorted', 'wall') * 1000:.1f} ms",
                 f"copy {loop * 1000:.2f} ms", median("unsorted", "wall") / loop, ""))
    rows.append(("sorted: time (CPU)", f"{sorted_cpu * 1000:.1f} ms",
                 f"unsorted {unsorted_cpu * 1000:.1f} ms", sorted_cpu / unsorted_cpu, "1.0"))
    before = median("sorted", "before question")
    rows.append(("sorted: CPU before the direction question", f"{before * 1000:.1f} ms",
                 "(zsort's own not counted)", None, ""))
    rows.append(("sorted: that and the printout (CPU)", f"{(before + sorted_cpu) * 1000:.1f} ms",
                 f"unsorted {unsorted_cpu * 1000:.1f} ms", (before + sorted_cpu) / unsorted_cpu, ""))
    rows.append(("sorted: time (wall, to the last byte)", f"{median('sorted', 'wall') * 1000:.1f} ms",
                 f"unsorted {median('unsorted', 'wall') * 1000:.1f} ms",
                 median("sorted", "wall") / median("unsorted", "wall"), "1.0"))
    print(f"{'measure':42} {'value':>16}  {'reference':>24}  {'ratio':>8}  {'target':>6}")
    for name, value, reference, ratio, target in rows:
        shown = f"{ratio:8.2f}" if ratio is not None else " " * 8
        print(f"{name:42} {value:>16}  {reference:>24}  {shown}  {target:>6}")
    for kind, counts in traced.items():
        print(f"\n{kind}, system calls under strace -c: "
              + ", ".join(f"{name} {counts[name]:,}" for name in STRACE_KINDS if name in counts))


if __name__ == "__main__":
    main()
