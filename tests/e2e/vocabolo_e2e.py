"""What the end-to-end tests of vocabolo share: where the built programs
are, the project's version, the dictionary's files as bytes (written here without any of the
program's code), the printed page layout, a fresh working directory with the
title screen, the program started in tmux, and the steps a user takes at its
prompts.
"""

import os
import re
import shutil
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import TmuxSession, report_after  # noqa: E402

BUILD = os.environ.get("VOCABOLO_BUILD_DIR", "")
PROGRAM = os.path.join(BUILD, "bin", "vocabolo")
ZSORT = os.path.join(BUILD, "bin", "zsort")
CHECKER = os.path.join(BUILD, "bin", "vocabolo-check")
IMPORTER = os.path.join(BUILD, "bin", "vocabolo-import")
EXPORTER = os.path.join(BUILD, "bin", "vocabolo-export")
TITLE_SCREEN = os.path.join(BUILD, "bin", "USR.SCR")
SOURCE = os.environ.get("VOCABOLO_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")


def project_version():
    """The one version of every program and the package: project()'s VERSION."""
    with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as cmake:
        return re.search(r"project\(vocabolo VERSION ([0-9.]+)", cmake.read()).group(1)


def programs_in(directory):
    """The names of the programs (executable regular files) in a directory."""
    if not os.path.isdir(directory):
        return []
    return sorted(name for name in os.listdir(directory)
                  if os.path.isfile(os.path.join(directory, name))
                  and os.access(os.path.join(directory, name), os.X_OK))

MAIN_MENU = "<A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program:"
REPORT_MENU = "<G>et Record, <S>earch, Sort, Select, <D>ata Entry Screen or <E>nd:"
ADD_PROMPT = "Press the BACKSPACE key at the beginning of a field to back up."
REPORT_SEARCH_KIND = "Search in a <F>ield, <A>nywhere or <R>etrieve all records?"
SORT_QUESTION = "Do you want your Report in sorted order (Y/N)?"
FIELD_QUESTION = "What Field do you want to Sort on? (1, 2 or 3):"
DIRECTION_QUESTION = "Print in <F>orward or <R>everse order?"
COPY_QUESTION = "Do you want to print another copy (Y/N)?"
PRINTER_FILE = "LPT1.TXT"
DATA_FILES = ("VOCABOLO.DAT", "VOCABOLO.ISI", "VOCABOLO.MAP")
RECORD_LENGTH = 468
FIELD_WIDTHS = (20, 20, 20, 68, 68, 68, 68, 68, 68)


def record(*fields):
    """An entry record: the fields blank-padded to their widths."""
    texts = [(fields[i] if i < len(fields) else "").encode("cp437").ljust(w)[:w]
             for i, w in enumerate(FIELD_WIDTHS)]
    return b"".join(texts)


def fields_of(data):
    """The nine texts of an entry record."""
    fields, offset = [], 0
    for width in FIELD_WIDTHS:
        fields.append(data[offset:offset + width].decode("cp437"))
        offset += width
    return fields


def node(left, right, key, status=b"A"):
    """An index node: left and right links, the key, the status."""
    return struct.pack("<hh", left, right) + key.encode("cp437").ljust(20) + status


def control(root, nodes_used, active):
    """The control record: the root, the nodes used, the active count."""
    return struct.pack("<hhh", root, nodes_used, active) + bytes(50)


def printed_header(date):
    """The printed header of page 1."""
    return (b"\r\n" + b"    ENGLISH/ITALIAN/ENGLISH DICTIONARY  Page - 1 \n"
            + b"    Date: " + date.encode() + b"\r\n"
            + b" \r\n \r\n"
            + b"    ENGLISH" + b" " * 19 + b"ITALIAN" + b" " * 19 + b"SOUNDS LIKE  \r\n"
            + b"    " + b"=" * 75 + b"\r\n")


def printed_entry(english, italian, sounds_like, *_, charset="utf-8"):
    """Columns 5, 31 and 57, each field 20 characters wide, two blanks at the
    end; in the printer's charset, UTF-8 unless told."""
    def field(text):
        return text.ljust(20).encode(charset)
    return (b"    " + field(english) + b" " + b" " * 5 + field(italian) + b" " + b" " * 5
            + field(sounds_like) + b"  \r\n")


def answer(tmux, text):
    """Types an answer and Enter."""
    tmux.send_text(text)
    tmux.send_keys("Enter")


def answer_prompts(tmux, *steps):
    """For each (prompt, text): waits for the prompt, then answers it."""
    for prompt, text in steps:
        tmux.wait_for(prompt)
        answer(tmux, text)


def add_entry(tmux, *fields):
    """A at the main menu, then the nine fields, each ended by Enter."""
    tmux.wait_for(MAIN_MENU)
    answer(tmux, "a")
    tmux.wait_for(ADD_PROMPT)
    for i in range(9):
        answer(tmux, fields[i] if i < len(fields) else "")


class VocaboloTest(unittest.TestCase):
    """A fresh working directory holding the title screen (unless
    with_title_screen is False: then it starts empty); `start` runs a command
    (vocabolo by default) there in tmux, the printer going to the directory's
    LPT1.TXT."""

    with_title_screen = True

    def setUp(self):
        workdir = tempfile.TemporaryDirectory(prefix="vocabolo-e2e-")
        self.addCleanup(workdir.cleanup)
        self.dir = workdir.name
        if self.with_title_screen:
            shutil.copy(TITLE_SCREEN, self.dir)
        self.tmux = None

    def start(self, argv=None, env=None, term="xterm-256color"):
        environment = {"LANG": "C.UTF-8", "VOCABOLO_PRINTER": "", "VOCABOLO_PRINTER_CHARSET": ""}
        environment.update(env or {})
        tmux = TmuxSession(report_after(argv or [PROGRAM]), cwd=self.dir, env=environment,
                           term=term)
        tmux.start()
        self.addCleanup(tmux.kill)
        if self.tmux is None:
            self.tmux = tmux
        return tmux

    def path(self, name):
        return os.path.join(self.dir, name)

    def read(self, name):
        """The bytes of a file of the working directory; None when it is not there."""
        if not os.path.exists(self.path(name)):
            return None
        with open(self.path(name), "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def answer(self, text):
        answer(self.tmux, text)

    def add(self, *fields):
        add_entry(self.tmux, *fields)
