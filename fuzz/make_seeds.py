#!/usr/bin/env python3
"""Writes the fuzz targets' seeds into fuzz/seeds/<target>/.

Each seed is a small input that takes its target somewhere worth mutating
from: the screens and operations of the program, faults in the files and the
printer, whole and damaged dictionaries, journals, sort jobs. The layouts are
those of fuzz/key_stream.h, fuzz/fuzzed_files.h and the harnesses.

    fuzz/make_seeds.py      (run again after changing a layout)

It rewrites only fuzz/seeds/: the inputs that libFuzzer found and that are
kept (fuzz/corpus/<target>/) are never touched here.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RECORD = 468
WIDTHS = [20, 20, 20, 68, 68, 68, 68, 68, 68]

# Key stream items (fuzz/key_stream.h).
ENTER = b"\r"
ESC = b"\x1b"
CTRL_T = b"\x14"
BACKSPACE = b"\x08"
UP = bytes([0x80 + 13])
F1 = bytes([0x80])
RESIZE = b"\xc1"
PASTE, TYPE = b"\xf9", b"\xfa"
PRINTER_REPAIRED = b"\xf8"


def modified(n):
    """Alt with a letter for n < 35, else a function or cursor key with a modifier."""
    return b"\xfb" + bytes([n])


def wait(seconds):
    return b"\xc0" + bytes([min(255, int(seconds * 8))])


def fail_change(change, code_index):
    return b"\xf5" + bytes([code_index * 16 + change - 1])


def stop_after(change):
    return b"\xf6" + bytes([change - 1])


def printer_fails(eights):
    return b"\xf7" + bytes([eights])


def answer(text):
    return text.encode("latin-1") + ENTER


def add(*fields):
    keys = answer("a")
    for i in range(9):
        keys += answer(fields[i] if i < len(fields) else "")
    return keys


# Setup byte of the keys target.
EMPTY, PREPARED, TITLE, NO_TITLE, SORT = 0x00, 0x01, 0x02, 0x04, 0x08


# --- dictionary files, laid out as the store lays them ---

def record(*fields):
    out = b""
    for width, text in zip(WIDTHS, list(fields) + [""] * 9):
        out += text.encode("latin-1").ljust(width, b" ")[:width]
    return out


def node(left, right, key, status=b"A"):
    return struct.pack("<hh", left, right) + key.encode("latin-1").ljust(20, b" ") + status


def control(root, used, active):
    return struct.pack("<hhh", root, used, active) + bytes(50)


# house; dog to its left; cat left of dog; a second dog right of dog; apple
# left of cat; Zebra, left of apple, deleted.
ENTRIES = [("house", "casa", "kasa", "my house"), ("dog", "cane"), ("cat", "gatto"),
           ("dog", "cagna"), ("apple", "mela"), ("Zebra", "zebra")]
LINKS = [(2, 0), (3, 4), (5, 0), (0, 0), (0, 0), (0, 0)]
DAT = b"".join(record(*e) for e in ENTRIES[:5]) + bytes(RECORD)
ISI = b"".join(node(l, r, e[0]) for (l, r), e in zip(LINKS[:5], ENTRIES[:5])) + \
      node(0, 0, "Zebra", b"D")
MAP = control(1, 6, 5)


def journal_body(lengths, *records):
    """A journal without its signature and checksum (sealed by the target):
    the files' old lengths, then each record's file, number, and its old and
    new contents, both kept."""
    out = struct.pack("<QQQI", *lengths, len(records))
    for file, number, old, new in records:
        out += bytes([file]) + struct.pack("<HH", number, len(old))
        out += b"\x00" + old + b"\x00" + new
    return out


def section(data):
    return struct.pack("<H", len(data)) + data


def files_input(entries=None, index=None, ctrl=None, journal=None, sealed=False):
    flags = 0
    body = b""
    for bit, data in ((1, entries), (2, index), (4, ctrl), (8, journal)):
        if data is not None:
            flags |= bit
            body += section(data)
    if sealed:
        flags |= 0x10
    return bytes([flags]) + body


KEYS_SEEDS = {
    "add-get-delete": bytes([EMPTY]) + add("house", "casa", "kasa", "my house") +
    add("dog", "cane") + answer("g") + answer("house") + answer("d") + answer("x") +
    answer("y") + answer("e"),
    "get-next-change": bytes([PREPARED]) + answer("g") + answer("dog") + ENTER +
    answer("c") + answer("hound") + ENTER * 8 + answer("g") + answer("hound") + answer("s"),
    "search-kinds": bytes([PREPARED]) + answer("s") + answer("r") + b"x" * 3 + b"s" +
    answer("s") + answer("a") + answer("ca") + b"  s" + answer("s") + answer("f") + ENTER +
    ENTER + answer("casa") + b"s",
    "help-pages": bytes([PREPARED]) + ESC + b"x" + CTRL_T + b"x" + answer("a") + ESC + b"x" +
    BACKSPACE + answer("s") + ESC + b"x",
    "delete-at-the-edge": bytes([PREPARED]) + answer("g") + answer("apple") + answer("d") +
    answer("x") * 25 + answer("n"),
    "quiz": bytes([PREPARED]) + answer("q") + answer("e") + b"r" + answer("casa") + b"u" +
    answer("dog") + answer("cane") + b"c" + b"r" + answer("x") + b"d",
    "report-unsorted": bytes([PREPARED]) + answer("p") + answer("s") + answer("r") +
    answer("n") + wait(5) + answer("e"),
    "report-sorted": bytes([PREPARED | SORT]) + answer("p") + answer("s") + answer("r") +
    answer("y") + answer("1") + answer("f") + ENTER * 3 + answer("n") + answer("d"),
    "report-get-printer-fails": bytes([PREPARED]) + answer("p") + printer_fails(2) +
    answer("g") + answer("dog") + wait(2) + b"x" + b"r" + PRINTER_REPAIRED + b"r" + wait(5),
    "disk-full-in-an-add": bytes([PREPARED]) + fail_change(2, 0) + add("owl", "gufo"),
    "disk-not-ready-in-a-delete": bytes([PREPARED]) + answer("g") + answer("dog") +
    fail_change(1, 1) + answer("d") + answer("y") + b"x" + answer("e"),
    "device-error-skipped": bytes([PREPARED]) + fail_change(3, 2) + add("owl") + b"a" +
    add("eel") + answer("e"),
    "stop-in-a-change": bytes([PREPARED]) + answer("g") + answer("house") + stop_after(4) +
    answer("c") + answer("home") + ENTER * 8,
    "paste-into-a-field": bytes([EMPTY]) + answer("a") + PASTE + b"abcdefghij" * 10 + TYPE +
    ENTER * 9 + PASTE + answer("zz") + answer("q") + TYPE + answer("q"),
    "title-and-resize": bytes([TITLE]) + RESIZE + UP + F1 + answer("e"),
    "title-missing": bytes([TITLE | NO_TITLE]) + answer("anything"),
    "utf8-and-extended-keys": bytes([EMPTY]) + answer("a") + "caffè".encode() + ENTER +
    "perché ½".encode() + ENTER + bytes([0x80 + 21, 0x80 + 15]) + b"\x7f" + ENTER * 7,
    # Alt+Q, Ctrl+Right (116), Shift+F1 (84) in a field, at the menu and in the quiz.
    "modified-keys": bytes([PREPARED]) + answer("a") + b"ca" + modified(0) +
    modified(35 + 116 - 84) + b"t" + modified(35) + ENTER * 9 + modified(35) + answer("q") +
    modified(2) + answer("e"),
}

# An Add of "ant" stopped once its journal was whole: apple (node 5) to link
# the new node 7 on its left, the control record to count it. The files hold
# the old records; in HALF_MADE_ISI the new node 5 is written.
JOURNAL_INDEX = journal_body((len(DAT), len(ISI), len(MAP)),
                             (1, 5, node(0, 0, "apple"), node(7, 0, "apple")),
                             (2, 1, MAP, control(1, 7, 6)))
HALF_MADE_ISI = ISI[:4 * 25] + node(7, 0, "apple") + ISI[5 * 25:]

FILES_SEEDS = {
    "whole": files_input(DAT, ISI, MAP) + section(b"dog") + section(b"owl"),
    "none": files_input() + section(b"x") + section(b"y"),
    "empty-files": files_input(b"", b"", b"") + section(b"a") + section(b"b"),
    "sealed-journal": files_input(DAT, ISI, MAP, JOURNAL_INDEX, sealed=True) +
    section(b"apple") + section(b"apple"),
    "sealed-journal-half-made": files_input(DAT, HALF_MADE_ISI, MAP, JOURNAL_INDEX, sealed=True) +
    section(b"ant") + section(b"owl"),
    "torn-journal": files_input(DAT, ISI, MAP, JOURNAL_INDEX[:20]) + section(b"cat") +
    section(b"dog"),
    "flipped-link": files_input(DAT, ISI[:2] + b"\x09\x40" + ISI[4:], MAP) +
    section(b"house") + section(b"cow"),
    "orphan-beyond-the-nodes": files_input(DAT + record("ghost", "fantasma"), ISI, MAP) +
    section(b"ghost") + section(b"owl"),
    "partial-last-record": files_input(DAT + b"\x1a", ISI, MAP) + section(b"dog") +
    section(b"owl"),
    "short-control": files_input(DAT, ISI, MAP[:4]) + section(b"dog") + section(b"owl"),
}

JOB = b"VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 0 \r\n"
TOOLS_SEEDS = {
    "check-whole": bytes([1]) + files_input(DAT, ISI, MAP),
    "check-journal": bytes([1]) + files_input(DAT, ISI, MAP, JOURNAL_INDEX, sealed=True),
    "check-damaged": bytes([1]) + files_input(DAT[:-3], ISI + b"\x01", MAP),
    "sort-english": bytes([2]) + section(JOB) + section(DAT),
    "sort-italian": bytes([2]) + section(JOB.replace(b" 0 ", b" 20 ")) + section(DAT),
    "sort-numbers": bytes([2]) + section(b"VOCABOLO.DAT\n 8 \nN\n 3 \n 2 \n") +
    section(b"ab 12 ..cd-3.5 ..ef  7x..gh0000.."),
    "check-and-sort": bytes([3]) + files_input(DAT, ISI, MAP) + section(JOB) + section(DAT),
}


def write(target, seeds):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    write("keys", KEYS_SEEDS)
    write("files", FILES_SEEDS)
    write("tools", TOOLS_SEEDS)
