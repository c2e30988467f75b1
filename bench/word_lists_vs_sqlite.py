#!/usr/bin/env python3
"""Word lists in and out, against sqlite3 on the same list.

A list of 32,767 rows of nine fields (about 8 MB of CSV, with accented
letters, commas and quotes in the phrases) is made once. Then, several times
over and taking the median of each:

1. vocabolo-import brings it into an empty folder;
2. vocabolo-export writes it out again, as CSV;
3. sqlite3 imports the same CSV into a new database, into a table with an
   index on the English column (made before the rows go in, as the
   dictionary's index is).

Each run is a whole program, start to end, files forced to the disk as each
program does it. Target: the import takes at most 1.0 x sqlite3's time.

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


def timed(command, **options):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, **options)
    return time.perf_counter() - start


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    importer = os.path.join(build, "bin", "vocabolo-import")
    exporter = os.path.join(build, "bin", "vocabolo-export")
    sqlite = shutil.which("sqlite3")
    if sqlite is None:
        sys.exit("sqlite3 is not installed")
    with tempfile.TemporaryDirectory() as work:
        words = os.path.join(work, "words.csv")
        make_list(words)
        times = {"import": [], "export": [], "sqlite3": []}
        for run in range(runs):
            folder = os.path.join(work, f"dictionary{run}")
            os.mkdir(folder)
            times["import"].append(timed([importer, words, folder]))
            times["export"].append(
                timed([exporter, "--format=csv", f"--output={work}/out.csv", folder]))
            database = os.path.join(work, f"words{run}.db")
            times["sqlite3"].append(timed([
                sqlite, database,
                "CREATE TABLE words(english TEXT, italian TEXT, sounds_like TEXT, "
                "english_1 TEXT, english_2 TEXT, italian_1 TEXT, italian_2 TEXT, "
                "sounds_like_1 TEXT, sounds_like_2 TEXT);"
                "CREATE INDEX words_english ON words(english);",
                f".import --csv --skip 1 {words} words"]))
            shutil.rmtree(folder)
            os.remove(database)
        size = os.path.getsize(words)
        print(f"list: {ROWS} rows, {size / 1e6:.1f} MB of CSV; median of {runs} runs")
        median = {name: statistics.median(values) for name, values in times.items()}
        for name, value in median.items():
            print(f"  {name:8} {value * 1000:7.1f} ms")
        ratio = median["import"] / median["sqlite3"]
        print(f"  import / sqlite3 = {ratio:.2f} (target: at most 1.00)")
        return 0 if ratio <= 1.0 else 1


if __name__ == "__main__":
    sys.exit(main())
