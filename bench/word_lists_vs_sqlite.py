#!/usr/bin/env python3
"""Word lists in and out, against sqlite3 doing the same work on the same
list: time and memory.

A list of 32,767 rows of nine fields (about 8 MB of CSV, with accented
letters, commas and quotes in the phrases) is made once. Then, several times
over, the runs alternating so that a change in the machine's load falls on
both sides alike:

1. vocabolo-import brings it into an empty folder;
2. sqlite3 imports the same CSV into a new database, into a table of the
   same nine columns with an index on the English column, made before the
   rows go in as the dictionary's index is:
       CREATE TABLE w(english, italian, sounds, english1, english2,
                      italian1, italian2, sounds1, sounds2);
       CREATE INDEX we ON w(english);
       .import --csv --skip 1 list.csv w
3. vocabolo-export writes the dictionary out again, as CSV, in the order of
   the English words; and sqlite3 writes the same nine columns out as CSV
   with a header, in the same order, through its index:
       sqlite3 -csv -header words.db ".once out.csv"
               "SELECT * FROM w ORDER BY english"

Each run is a whole program, start to end, files forced to the disk as each
program does it. Its peak memory is the kernel's count of its largest
resident set, as GNU time reports it (%M): a program started straight from
this script would be charged this script's own memory, which the kernel
counts in the child from the fork until the program's first exec. Every
figure is printed with its reference, the ratio of the two and its goal;
the medians count.

    import time          at most 1.0 x sqlite3's import
    import peak memory   under 24 MB (beside it, sqlite3's import's)
    export time          at most 1.0 x sqlite3's export
    export peak memory   beside sqlite3's export's; the entry file is read
                         whole (the format bounds it at 15.3 MB)

sqlite3 and GNU time (the Debian packages sqlite3 and time) are needed by
this benchmark alone; nothing else of vocabolo uses them.

    bench/word_lists_vs_sqlite.py [build-dir] [runs]
"""

import csv
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROWS = 32767
WIDTHS = [20, 20, 20, 68, 68, 68, 68, 68, 68]
WORDS = ("casa città perché caffè più già così libro acqua strada sole "
         "notte giorno amico \"bello\" tè, vino pane mare cielo").split()
MB = 1 << 20
GNU_TIME = "/usr/bin/time"
IMPORT_MEMORY_GOAL = 24 * MB
COLUMNS = "english, italian, sounds, english1, english2, italian1, italian2, sounds1, sounds2"


def phrase(rng, width):
    text = ""
    while True:
        word = rng.choice(WORDS)
        if len(text) + len(word) + 1 > width:
            return text
        text = f"{text} {word}" if text else word


def make_list(path):
    rng = random.Random(12)
    with open(path, "w", newline="", encoding="utf-8") as f:
        out = csv.writer(f, lineterminator="\r\n")
        out.writerow(["English", "Italian", "Sounds like", "English phrase 1",
                      "English phrase 2", "Italian phrase 1", "Italian phrase 2",
                      "Sounds like 1", "Sounds like 2"])
        for n in range(ROWS):
            key = f"word{n:05d}"
            cells = [key] + [phrase(rng, rng.randint(w // 2, w)) for w in WIDTHS[1:3]]
            cells += [phrase(rng, rng.randint(w // 3, w * 2 // 3)) for w in WIDTHS[3:]]
            out.writerow(cells)


def measured(command, report):
    """The run's time in seconds and its peak resident memory in bytes."""
    start = time.perf_counter()
    run = subprocess.run([GNU_TIME, "-f", "%M", "-o", report] + command,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if run.returncode != 0:
        sys.exit(f"{command[0]} ended with status {run.returncode}")
    with open(report) as f:
        return elapsed, int(f.read().split()[-1]) * 1024  # in KiB


def show(name, value, reference, unit, goal, ratio_goal=None):
    """A figure beside its reference and their ratio, and the goal."""
    scale = {"ms": 1000.0, "MB": 1.0 / MB}[unit]
    ratio = value / reference
    print(f"  {name:20} {value * scale:8.1f} {unit}   reference {reference * scale:8.1f} {unit}"
          f"   ratio {ratio:5.2f}   goal {goal}")
    return ratio <= ratio_goal if ratio_goal is not None else True


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    importer = os.path.join(build, "bin", "vocabolo-import")
    exporter = os.path.join(build, "bin", "vocabolo-export")
    sqlite = shutil.which("sqlite3")
    if sqlite is None:
        sys.exit("sqlite3 is not installed (apt-get install sqlite3): this benchmark needs it")
    if not os.access(GNU_TIME, os.X_OK):
        sys.exit("GNU time is not installed (apt-get install time): this benchmark needs it")
    with tempfile.TemporaryDirectory() as work:
        words = os.path.join(work, "list.csv")
        report = os.path.join(work, "time.txt")
        make_list(words)
        figures = {name: [] for name in ("import", "sqlite3", "export", "sqlite3 export")}
        for run in range(runs):
            folder = os.path.join(work, f"dictionary{run}")
            os.mkdir(folder)
            database = os.path.join(work, f"words{run}.db")
            sqlite_import = [
                sqlite, database,
                f"CREATE TABLE w({COLUMNS}); CREATE INDEX we ON w(english);",
                f".import --csv --skip 1 {words} w"]
            # Alternating which goes first as well.
            pair = [("import", [importer, words, folder]), ("sqlite3", sqlite_import)]
            for name, command in pair if run % 2 == 0 else reversed(pair):
                figures[name].append(measured(command, report))
            pair = [("export", [exporter, "--format=csv", f"--output={work}/out.csv", folder]),
                    ("sqlite3 export", [sqlite, "-csv", "-header", database,
                                        f".once {work}/sqlite.csv",
                                        "SELECT * FROM w ORDER BY english"])]
            for name, command in pair if run % 2 == 0 else reversed(pair):
                figures[name].append(measured(command, report))
            shutil.rmtree(folder)
            os.remove(database)
        size = os.path.getsize(words)
        print(f"list: {ROWS} rows, {size / 1e6:.1f} MB of CSV; median of {runs} runs")
        time_of = {name: statistics.median(t for t, _ in values)
                   for name, values in figures.items()}
        memory_of = {name: statistics.median(m for _, m in values)
                     for name, values in figures.items()}
        met = [
            show("import time", time_of["import"], time_of["sqlite3"], "ms",
                 "at most 1.00 x sqlite3's import", 1.0),
            show("import peak memory", memory_of["import"], memory_of["sqlite3"], "MB",
                 f"under {IMPORT_MEMORY_GOAL / MB:.0f} MB"),
            show("export time", time_of["export"], time_of["sqlite3 export"], "ms",
                 "at most 1.00 x sqlite3's export", 1.0),
            show("export peak memory", memory_of["export"], memory_of["sqlite3 export"], "MB",
                 "sqlite3's export for scale"),
        ]
        met.append(memory_of["import"] < IMPORT_MEMORY_GOAL)
        return 0 if all(met) else 1

if __name__ == "__main__":
    sys.exit(main())
