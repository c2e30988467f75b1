"""A program on a pseudo-terminal of the benchmark's own, for timing what a
user waits for to the millisecond.

Keys are written straight to the terminal (no tmux client to start for each),
and a thread reads everything the program draws as it comes, stamping each
piece with its arrival time, and plays it on a small screen of 25 rows of 80
characters: enough of an xterm for what curses sends (cursor moves,
erasures, repeats, scrolling), so that a benchmark can wait for a prompt and
learn when the piece that completed it arrived.

    with PtyTerminal([program], cwd=folder) as terminal:
        terminal.wait_for("<E>nd Program:")
        at = terminal.send("p\\r")
        shown = terminal.wait_for("<D>ata Entry Screen or <E>nd:", since=at)

Standard library only.
"""

import codecs
import fcntl
import os
import re
import struct
import subprocess
import termios
import threading
import time

ROWS, COLUMNS = 25, 80
_CSI = re.compile(r"\x1b\[([?>=]?)([0-9;]*)([ -/]*)([@-~])")


class Screen:
    """The characters of an 80x25 terminal as an xterm would show them."""

    def __init__(self):
        self.cells = [[" "] * COLUMNS for _ in range(ROWS)]
        self.row, self.column = 0, 0
        self.top, self.bottom = 0, ROWS - 1
        self.saved = (0, 0)
        self.wrap_pending = False
        self.last = " "

    def text(self):
        return "\n".join("".join(row) for row in self.cells)

    def row_text(self, row):
        """Row `row`, counted from 1."""
        return "".join(self.cells[row - 1])

    def _scroll_up(self, top, bottom, count=1):
        for _ in range(count):
            del self.cells[top]
            self.cells.insert(bottom, [" "] * COLUMNS)

    def _scroll_down(self, top, bottom, count=1):
        for _ in range(count):
            del self.cells[bottom]
            self.cells.insert(top, [" "] * COLUMNS)

    def _line_feed(self):
        if self.row == self.bottom:
            self._scroll_up(self.top, self.bottom)
        elif self.row < ROWS - 1:
            self.row += 1

    def _put(self, character):
        if self.wrap_pending:
            self.column = 0
            self._line_feed()
            self.wrap_pending = False
        self.cells[self.row][self.column] = character
        self.last = character
        if self.column == COLUMNS - 1:
            self.wrap_pending = True
        else:
            self.column += 1

    def _move(self, row, column):
        self.row = max(0, min(ROWS - 1, row))
        self.column = max(0, min(COLUMNS - 1, column))
        self.wrap_pending = False

    def _csi(self, private, parameters, final):
        numbers = [int(p) if p else 0 for p in parameters.split(";")] if parameters else []
        first = numbers[0] if numbers else 0
        n = max(first, 1)
        if private:
            return  # modes: the alternate screen, the cursor, the keypad
        if final in "Hf":
            row = numbers[0] if numbers and numbers[0] else 1
            column = numbers[1] if len(numbers) > 1 and numbers[1] else 1
            self._move(row - 1, column - 1)
        elif final == "A":
            self._move(self.row - n, self.column)
        elif final == "B":
            self._move(self.row + n, self.column)
        elif final == "C":
            self._move(self.row, self.column + n)
        elif final == "D":
            self._move(self.row, self.column - n)
        elif final == "G":
            self._move(self.row, n - 1)
        elif final == "d":
            self._move(n - 1, self.column)
        elif final == "J":
            rows = {0: range(self.row + 1, ROWS), 1: range(0, self.row), 2: range(ROWS), 3: range(ROWS)}
            if first in (0, 1):
                self._csi("", "0" if first == 0 else "1", "K")
            for r in rows.get(first, ()):
                self.cells[r] = [" "] * COLUMNS
        elif final == "K":
            spans = {0: range(self.column, COLUMNS), 1: range(0, self.column + 1), 2: range(COLUMNS)}
            for c in spans.get(first, ()):
                self.cells[self.row][c] = " "
        elif final == "X":
            for c in range(self.column, min(COLUMNS, self.column + n)):
                self.cells[self.row][c] = " "
        elif final == "b":
            for _ in range(n):
                self._put(self.last)
        elif final == "@":
            row = self.cells[self.row]
            row[self.column:] = ([" "] * n + row[self.column:])[:COLUMNS - self.column]
        elif final == "P":
            row = self.cells[self.row]
            row[self.column:] = (row[self.column + n:] + [" "] * n)[:COLUMNS - self.column]
        elif final == "L" and self.top <= self.row <= self.bottom:
            self._scroll_down(self.row, self.bottom, n)
        elif final == "M" and self.top <= self.row <= self.bottom:
            self._scroll_up(self.row, self.bottom, n)
        elif final == "r":
            self.top = (numbers[0] if numbers and numbers[0] else 1) - 1
            self.bottom = (numbers[1] if len(numbers) > 1 and numbers[1] else ROWS) - 1
            self._move(0, 0)
        # SGR (m), window reports (t) and the rest change no character.

    def play(self, text):
        i = 0
        while i < len(text):
            c = text[i]
            if c == "\x1b":
                match = _CSI.match(text, i)
                if match:
                    self._csi(match.group(1), match.group(2), match.group(4))
                    i = match.end()
                    continue
                following = text[i + 1:i + 2]
                if following == "M":
                    if self.row == self.top:
                        self._scroll_down(self.top, self.bottom)
                    else:
                        self._move(self.row - 1, self.column)
                elif following == "E":
                    self._move(self.row, 0)
                    self._line_feed()
                elif following == "7":
                    self.saved = (self.row, self.column)
                elif following == "8":
                    self._move(*self.saved)
                elif following in "()*+":
                    i += 1  # a charset designation names one more character
                elif following == "]":
                    end = text.find("\x07", i)
                    i = len(text) if end < 0 else end
                i += 2
                continue
            if c == "\r":
                self._move(self.row, 0)
            elif c == "\n":
                self.wrap_pending = False
                self._line_feed()
            elif c == "\b":
                self._move(self.row, self.column - 1)
            elif c == "\t":
                self._move(self.row, (self.column // 8 + 1) * 8)
            elif c >= " ":
                self._put(c)
            i += 1


class PtyTerminal:
    """A program started on a terminal of 80x25 that the benchmark holds."""

    def __init__(self, argv, *, cwd, env=None, term="xterm-256color"):
        self.argv = [str(a) for a in argv]
        self.cwd = cwd
        self.env = dict(os.environ, TERM=term, **(env or {}))
        self.screen = Screen()
        self.pieces = 0       # pieces of output played so far
        self.last_output = 0.0  # when the last piece came
        self._changed = threading.Condition()
        self._watch = None  # [what to look for, when the piece that showed it came]
        self._decoder = codecs.getincrementaldecoder("utf-8")("replace")

    def __enter__(self):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.master = master
        self.process = subprocess.Popen(
            self.argv, cwd=self.cwd, env=self.env, stdin=slave, stdout=slave, stderr=slave,
            start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.pid = self.process.pid
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self._reader.join(timeout=5)
        os.close(self.master)

    def _read(self):
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                data = b""
            now = time.perf_counter()
            with self._changed:
                if not data:
                    self.pieces = -1
                    self._changed.notify_all()
                    return
                self.screen.play(self._decoder.decode(data))
                self.pieces += 1
                self.last_output = now
                if self._watch is not None and self._watch[1] is None and self._watch[0](self.screen):
                    self._watch[1] = now
                self._changed.notify_all()

    def send(self, text):
        """Writes keys to the terminal; returns when it did."""
        data = text.encode() if isinstance(text, str) else text
        at = time.perf_counter()
        os.write(self.master, data)
        return at

    def wait_for(self, text, timeout=60.0):
        """Waits until `text` is on the screen; returns when the piece of
        output that put it there came."""
        return self.wait_until(lambda screen: text in screen.text(), timeout, text)

    def wait_until(self, shown, timeout=60.0, what="the screen"):
        """Waits until `shown(screen)` holds; returns when the piece of output
        that made it hold came (what already holds: the last piece's time)."""
        deadline = time.monotonic() + timeout
        with self._changed:
            if shown(self.screen):
                return self.last_output
            self._watch = watch = [shown, None]
            try:
                while watch[1] is None:
                    if self.pieces < 0:
                        raise RuntimeError(f"the program ended before {what!r} showed")
                    left = deadline - time.monotonic()
                    if left <= 0:
                        raise RuntimeError(f"{what!r} did not show:\n{self.screen.text()}")
                    self._changed.wait(left)
                return watch[1]
            finally:
                self._watch = None
