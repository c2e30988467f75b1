#!/usr/bin/env python3
"""The printouts of a whole dictionary as a user waits for them, against the
same work done by GNU sort and cat.

A dictionary of 32,767 entries with random English words (a 15.3 MB entry
file, so that the order of the English words jumps about the file) is made
with vocabolo-import. vocabolo then runs on a terminal that this script
holds (bench/pty_terminal.py: keys go straight in, and what is drawn is
stamped as it comes), its printer the file LPT1.TXT, and prints every entry
(Search, Retrieve all), unsorted and sorted on the English word, in turns
with the references, several times each. Wall-clock time, medians:

- unsorted: from the Enter of its answer (N to the sort question) until the
  printer file is whole: the reading of the entry file and the printing.
  Reference: cat copying the same bytes into a new file. Goal: at most 3 x.
- sorted: from the Enter of the sort field's answer until the direction
  question shows (the sort job, zsort's run and the wait for it, the reading
  of the list and of the entry file), plus from the Enter of the direction
  answer (F) until the printer file is whole. Reference: GNU sort of the same
  keys ("key<TAB>position" lines, LC_ALL=C sort -s -t TAB -k1,1) plus cat of
  the same printout bytes. Goal: at most 1.5 x.

Beside them, from /proc/PID/io over each printout: the bytes the program
read (against the entry file's size: a printout reads it once), its read
and write calls, and its CPU time.

    bench/printouts.py [build-dir] [runs]
"""

import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pty_terminal import PtyTerminal  # noqa: E402

ENTRIES = 32767
RECORD_LENGTH = 468
KEY_WIDTH = 20
MAIN_MENU = "<E>nd Program:"
REPORT_MENU = "<D>ata Entry Screen or <E>nd:"
SEARCH_KIND = "<R>etrieve all records?"
SORT_QUESTION = "in sorted order (Y/N)?"
FIELD_QUESTION = "Sort on? (1, 2 or 3):"
DIRECTION_QUESTION = "<F>orward or <R>everse order?"
COPY_QUESTION = "another copy (Y/N)?"
PROMPT_ROW = 23
PRINTER_FILE = "LPT1.TXT"
UNSORTED_GOAL = 3.0
SORTED_GOAL = 1.5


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


def write_sort_keys(entry_file, path):
    """The English word of each record and its position, as GNU sort takes them."""
    with open(entry_file, "rb") as f:
        entries = f.read()
    with open(path, "wb") as out:
        for position in range(1, len(entries) // RECORD_LENGTH + 1):
            at = (position - 1) * RECORD_LENGTH
            out.write(entries[at:at + KEY_WIDTH] + b"\t" + str(position).encode() + b"\n")


def io_counters(pid):
    with open(f"/proc/{pid}/io") as f:
        return {name: int(value) for name, value in (line.split(": ") for line in f)}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


def timed(command, **kwargs):
    start = time.perf_counter()
    subprocess.run(command, check=True, **kwargs)
    return time.perf_counter() - start


class Printouts:
    def __init__(self, terminal, folder):
        self.terminal = terminal
        self.pid = terminal.pid
        self.printer = os.path.join(folder, PRINTER_FILE)
        self.length = None  # of a whole printout, known after the first

    def _prompt(self, text):
        return self.terminal.wait_until(lambda s: text in s.row_text(PROMPT_ROW), what=text)

    def _answer(self, prompt, text):
        """Waits for the prompt, then types the answer and Enter; returns when
        the Enter went."""
        self._prompt(prompt)
        self.terminal.send(text)
        # The answer's echo first, so that the Enter is all that is timed.
        self.terminal.wait_until(lambda s: s.row_text(PROMPT_ROW).rstrip().endswith(text),
                                 what=f"{text!r} typed at {prompt!r}")
        return self.terminal.send("\r")

    def _printed(self, start, after_prompt):
        """Waits until the printer file is whole; the time of the last byte."""
        if self.length is None:
            self._prompt(after_prompt)
            self.length = os.path.getsize(self.printer)
            return time.perf_counter()
        while not os.path.exists(self.printer) or os.path.getsize(self.printer) < self.length:
            if time.perf_counter() - start > 120:
                raise RuntimeError("the printout did not end")
        return time.perf_counter()

    def _to_sort_question(self):
        if os.path.exists(self.printer):
            os.remove(self.printer)
        self._answer(REPORT_MENU, "s")
        self._answer(SEARCH_KIND, "r")

    def unsorted(self):
        self._to_sort_question()
        io_before, cpu_before = io_counters(self.pid), cpu_seconds(self.pid)
        start = self._answer(SORT_QUESTION, "n")
        end = self._printed(start, REPORT_MENU)
        io_after, cpu_after = io_counters(self.pid), cpu_seconds(self.pid)
        self._prompt(REPORT_MENU)
        result = {name: io_after[name] - io_before[name] for name in io_after}
        result.update(wall=end - start, cpu=cpu_after - cpu_before)
        return result

    def sorted(self):
        self._to_sort_question()
        self._answer(SORT_QUESTION, "y")
        io_before, cpu_before = io_counters(self.pid), cpu_seconds(self.pid)
        start = self._answer(FIELD_QUESTION, "1")
        question = self._prompt(DIRECTION_QUESTION)
        resumed = self._answer(DIRECTION_QUESTION, "f")
        end = self._printed(resumed, COPY_QUESTION)
        io_after, cpu_after = io_counters(self.pid), cpu_seconds(self.pid)
        self._answer(COPY_QUESTION, "n")
        self._prompt(REPORT_MENU)
        result = {name: io_after[name] - io_before[name] for name in io_after}
        result.update(to_question=question - start, printing=end - resumed,
                      wall=(question - start) + (end - resumed), cpu=cpu_after - cpu_before)
        return result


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
        entry_file = os.path.join(dictionary, "VOCABOLO.DAT")
        entry_bytes = os.path.getsize(entry_file)
        keys = os.path.join(folder, "keys.txt")
        write_sort_keys(entry_file, keys)
        sorted_keys = os.path.join(folder, "sorted.txt")
        shutil.copy(os.path.join(build, "bin", "USR.SCR"), dictionary)
        env = {"LANG": "C.UTF-8", "VOCABOLO_PRINTER": "", "VOCABOLO_PRINTER_CHARSET": ""}
        results = {"unsorted": [], "sorted": []}
        references = {"cat": [], "sort": []}
        with PtyTerminal([program], cwd=dictionary, env=env) as terminal:
            printouts = Printouts(terminal, dictionary)
            printouts._prompt(MAIN_MENU)
            terminal.send("p")
            terminal.send("\r")
            printouts.unsorted()  # warms the page cache; learns the printout's length
            reference = os.path.join(folder, "printout.txt")
            shutil.copy(printouts.printer, reference)
            copy = os.path.join(folder, "copy.txt")
            # In turns, so that a busy machine weighs on each alike.
            for _ in range(runs):
                results["unsorted"].append(printouts.unsorted())
                if os.path.exists(copy):
                    os.remove(copy)
                with open(copy, "wb") as out:
                    references["cat"].append(timed(["cat", reference], stdout=out))
                references["sort"].append(timed(
                    ["sort", "-s", "-t", "\t", "-k1,1", "-o", sorted_keys, keys],
                    env=dict(os.environ, LC_ALL="C")))
                results["sorted"].append(printouts.sorted())
            printout_bytes = printouts.length

    def median(kind, name):
        return statistics.median(r[name] for r in results[kind])

    cat = statistics.median(references["cat"])
    sort = statistics.median(references["sort"])
    print(f"dictionary: {ENTRIES} entries, entry file {entry_bytes:,} bytes; "
          f"printout {printout_bytes:,} bytes; medians of {runs} runs\n")
    print(f"references: cat of the printout {cat * 1000:.2f} ms, "
          f"GNU sort of the keys {sort * 1000:.2f} ms\n")
    rows = []
    unsorted = median("unsorted", "wall")
    rows.append(("unsorted: answer to last byte", f"{unsorted * 1000:.1f} ms",
                 f"cat {cat * 1000:.2f} ms", unsorted / cat, f"{UNSORTED_GOAL:.1f}"))
    to_question, printing = median("sorted", "to_question"), median("sorted", "printing")
    whole = median("sorted", "wall")
    rows.append(("sorted: field answer to direction question", f"{to_question * 1000:.1f} ms",
                 f"sort {sort * 1000:.2f} ms", to_question / sort, ""))
    rows.append(("sorted: direction answer to last byte", f"{printing * 1000:.1f} ms",
                 f"cat {cat * 1000:.2f} ms", printing / cat, ""))
    rows.append(("sorted: the two waits", f"{whole * 1000:.1f} ms",
                 f"sort + cat {(sort + cat) * 1000:.2f} ms", whole / (sort + cat),
                 f"{SORTED_GOAL:.1f}"))
    for kind in ("unsorted", "sorted"):
        read = median(kind, "rchar")
        rows.append((f"{kind}: bytes read", f"{read:,.0f}", f"entry file {entry_bytes:,}",
                     read / entry_bytes, ""))
        rows.append((f"{kind}: read calls", f"{median(kind, 'syscr'):,.0f}", "", None, ""))
        rows.append((f"{kind}: write calls", f"{median(kind, 'syscw'):,.0f}", "", None, ""))
        rows.append((f"{kind}: CPU time", f"{median(kind, 'cpu') * 1000:.1f} ms", "", None, ""))
    print(f"{'measure':44} {'value':>12}  {'reference':>22}  {'ratio':>6}  {'goal':>5}")
    for name, value, ref, ratio, goal in rows:
        shown = f"{ratio:6.2f}" if ratio is not None else " " * 6
        print(f"{name:44} {value:>12}  {ref:>22}  {shown}  {goal:>5}")
    met = unsorted / cat <= UNSORTED_GOAL and whole / (sort + cat) <= SORTED_GOAL
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
