"""Drives a terminal program in tmux for end-to-end tests.

A TmuxSession starts a command in a detached tmux session of its own server
(its own socket, no user configuration, no status line), so that the pane is
exactly the size asked for and nothing of the user's tmux leaks in. A test
sends keys, captures the pane as text or with its colours, waits for text to
appear, reads the exit status and the terminal modes that the command left
behind, and kills the session.

    with TmuxSession(report_after([probe]), cwd=tmp) as tmux:
        tmux.wait_for("terminal probe")
        tmux.send_keys("F1")
        tmux.wait_for("KEY 0 59")
        tmux.send_text("q")
        assert tmux.wait_for_exit() == 0

Standard library only.
"""

import functools
import itertools
import locale
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

DEFAULT_TIMEOUT = 10.0
_POLL_SECONDS = 0.02
_counter = itertools.count()

# The terminal modes report_after prints after the command: the flags that a
# curses program turns off and must turn on again.
RESTORED_MODES = ("icrnl", "opost", "isig", "icanon", "echo")

_EXIT_PATTERN = re.compile(r"EXIT:(\d+)")
_MODES_PATTERN = re.compile(r"MODES:([^\n]*):END")


def tmux_available():
    return shutil.which("tmux") is not None


@functools.cache
def terminfo_known(term):
    """Whether the system's terminfo describes `term`, as infocmp finds it
    (assumed where infocmp itself is missing)."""
    if shutil.which("infocmp") is None:
        return True
    return subprocess.run(["infocmp", term], capture_output=True, timeout=30).returncode == 0


@functools.cache
def utf8_locale_available():
    """Whether the C library has a UTF-8 locale, which a program drawing
    box characters falls back on when the environment names none."""
    saved = locale.setlocale(locale.LC_CTYPE)
    try:
        for name in ("C.UTF-8", "C.utf8", "en_US.UTF-8"):
            try:
                locale.setlocale(locale.LC_CTYPE, name)
                return True
            except locale.Error:
                continue
        return False
    finally:
        locale.setlocale(locale.LC_CTYPE, saved)


def require_terminal(term):
    """Skips the test, saying why, where the system cannot describe the
    terminal `term` or has no UTF-8 locale to draw in."""
    if not terminfo_known(term):
        raise unittest.SkipTest(f"no terminfo entry for {term} is installed")
    if not utf8_locale_available():
        raise unittest.SkipTest("the C library has no UTF-8 locale (C.UTF-8, en_US.UTF-8)")


def report_after(argv):
    """A shell command that runs argv, then prints "EXIT:<status>" and the
    terminal's modes ("MODES: icrnl opost -isig ...", as stty names them)
    from the same terminal, and stays so that the pane can be read."""
    command = " ".join(shlex.quote(str(part)) for part in argv)
    modes = "|".join(RESTORED_MODES)
    # The modes are gathered first and printed in one line with an end mark,
    # so that a reader never sees the line half written.
    script = (
        "ulimit -c 0 2>/dev/null; "
        f"{command}; echo \"EXIT:$?\"; "
        f"modes=$(stty -a | tr -s ' ;\\n' '\\n\\n\\n' | grep -E '^-?({modes})$' | tr '\\n' ' '); "
        "echo \"MODES:$modes:END\"; exec sleep 100000"
    )
    return ["sh", "-c", script]


class TmuxError(AssertionError):
    pass


class TmuxSession:
    """One command in a detached tmux session of its own server."""

    def __init__(self, argv, *, cwd=None, env=None, width=80, height=25,
                 term="tmux-256color"):
        self.argv = [str(part) for part in argv]
        self.cwd = str(cwd) if cwd is not None else os.getcwd()
        self.env = dict(env or {})
        self.width = width
        self.height = height
        self.term = term
        self.socket = f"vocabolo-e2e-{os.getpid()}-{next(_counter)}"
        self.target = "e2e"
        self._config_dir = None

    # --- life ---

    def start(self):
        require_terminal(self.term)
        self._config_dir = tempfile.mkdtemp(prefix="vocabolo-tmux-")
        config = os.path.join(self._config_dir, "tmux.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write(f'set -g default-terminal "{self.term}"\n')
            out.write("set -g status off\n")
            out.write("set -g escape-time 0\n")
            out.write("set -g history-limit 0\n")
        command = ["new-session", "-d", "-s", self.target, "-x", str(self.width),
                   "-y", str(self.height), "-c", self.cwd]
        for name, value in self.env.items():
            command += ["-e", f"{name}={value}"]
        command += self.argv
        self._tmux(*command, config=config)
        return self

    def kill(self):
        self._tmux("kill-server", check=False)
        if self._config_dir is not None:
            shutil.rmtree(self._config_dir, ignore_errors=True)
            self._config_dir = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.kill()
        return False

    # --- keys ---

    def send_text(self, text):
        """Types text literally."""
        self._tmux("send-keys", "-t", self.target, "-l", text)

    def send_keys(self, *names):
        """Presses keys by tmux's names: "Enter", "Escape", "BSpace", "C-h",
        "F1", "Up", "Home", "NPage", ..."""
        self._tmux("send-keys", "-t", self.target, *names)

    def send_bytes(self, data):
        """Sends raw bytes to the program, e.g. b"\\x7f"."""
        self._tmux("send-keys", "-t", self.target, "-H", *(f"{b:02x}" for b in data))

    # --- the pane ---

    def capture(self, escapes=False):
        """The pane's rows as text, with SGR escapes for the colours when asked."""
        args = ["capture-pane", "-p", "-t", self.target]
        if escapes:
            args.insert(2, "-e")
        return self._tmux(*args).stdout

    def rows(self):
        return self.capture().split("\n")[: self.height]

    def row(self, number):
        """Row `number`, counted from 1 as the program counts them."""
        rows = self.rows()
        return rows[number - 1] if number <= len(rows) else ""

    def cells(self, number):
        """Row `number` as (character, Style) pairs, from the escaped capture.
        tmux does not repeat at the start of a line the colours an earlier
        line set, so the lines above are parsed too and their style carried."""
        lines = self.capture(escapes=True).split("\n")
        if number > len(lines):
            return []
        style = Style()
        for line in lines[: number - 1]:
            _, style = parse_sgr_line(line, style, with_style=True)
        return parse_sgr_line(lines[number - 1], style)

    def style_of(self, text):
        """The Style of the first character of the first row holding `text`."""
        for number, row in enumerate(self.rows(), start=1):
            column = row.find(text)
            if column >= 0:
                return self.cells(number)[column][1]
        raise TmuxError(f"{text!r} is not on the screen:\n{self.capture()}")

    def flag(self, name):
        """A tmux format of the pane, e.g. "cursor_flag", "alternate_on"."""
        return self._tmux("display-message", "-p", "-t", self.target,
                          f"#{{{name}}}").stdout.strip()

    def resize(self, width, height):
        self._tmux("resize-window", "-t", self.target, "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    # --- waiting ---

    def wait_until(self, predicate, timeout=DEFAULT_TIMEOUT, what="the condition"):
        """Polls the screen until predicate(screen text) holds; returns the screen."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.capture()
            if predicate(screen):
                return screen
            if time.monotonic() >= deadline:
                raise TmuxError(f"timed out after {timeout} s waiting for {what}; "
                                f"the screen:\n{screen}")
            time.sleep(_POLL_SECONDS)

    def wait_for(self, text, timeout=DEFAULT_TIMEOUT):
        """Waits until `text` (a string, or a compiled regular expression) is on the screen."""
        if isinstance(text, re.Pattern):
            return self.wait_until(lambda s: text.search(s) is not None, timeout, repr(text.pattern))
        return self.wait_until(lambda s: text in s, timeout, repr(text))

    def wait_for_exit(self, timeout=DEFAULT_TIMEOUT):
        """For a command wrapped in report_after: waits for it to end, returns its status."""
        screen = self.wait_until(lambda s: _MODES_PATTERN.search(s) is not None, timeout,
                                 "the command to end")
        return int(_EXIT_PATTERN.search(screen).group(1))

    def terminal_modes(self):
        """For report_after: {"echo": True, "icanon": False, ...} as stty saw them."""
        found = _MODES_PATTERN.search(self.capture())
        if found is None:
            raise TmuxError("the command has not ended")
        modes = {}
        for word in found.group(1).split():
            modes[word.lstrip("-")] = not word.startswith("-")
        return modes

    # --- tmux itself ---

    def _tmux(self, *args, config=None, check=True):
        command = ["tmux", "-u", "-L", self.socket, "-f", config or os.devnull, *args]
        result = subprocess.run(command, capture_output=True, text=True, encoding="utf-8",
                                errors="replace", timeout=30)
        if check and result.returncode != 0:
            raise TmuxError(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result


class Style:
    """What a cell looks like: foreground and background as palette numbers
    (None for the terminal's default), bold, blink, reverse."""

    __slots__ = ("foreground", "background", "bold", "blink", "reverse")

    def __init__(self):
        self.foreground = None
        self.background = None
        self.bold = False
        self.blink = False
        self.reverse = False

    def copy(self):
        other = Style()
        for name in Style.__slots__:
            setattr(other, name, getattr(self, name))
        return other

    def __eq__(self, other):
        return all(getattr(self, n) == getattr(other, n) for n in Style.__slots__)

    def __repr__(self):
        return "Style(" + ", ".join(f"{n}={getattr(self, n)!r}" for n in Style.__slots__) + ")"


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")
_OTHER_ESCAPE = re.compile(r"\x1b[()][0-9A-Za-z]|\x1b\][^\x07]*\x07")


def _apply_sgr(style, params):
    codes = [int(p) if p else 0 for p in params.replace(":", ";").split(";")] if params else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            style = Style()
        elif code == 1:
            style.bold = True
        elif code == 22:
            style.bold = False
        elif code in (5, 6):
            style.blink = True
        elif code == 25:
            style.blink = False
        elif code == 7:
            style.reverse = True
        elif code == 27:
            style.reverse = False
        elif 30 <= code <= 37:
            style.foreground = code - 30
        elif 90 <= code <= 97:
            style.foreground = code - 90 + 8
        elif code == 39:
            style.foreground = None
        elif 40 <= code <= 47:
            style.background = code - 40
        elif 100 <= code <= 107:
            style.background = code - 100 + 8
        elif code == 49:
            style.background = None
        elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            if code == 38:
                style.foreground = codes[i + 2]
            else:
                style.background = codes[i + 2]
            i += 2
        i += 1
    return style


def parse_sgr_line(line, style=None, with_style=False):
    """One line of `capture-pane -e` as (character, Style) pairs, one per cell,
    starting from `style` (the default style when None); with_style also
    returns the style in force at the end of the line."""
    line = _OTHER_ESCAPE.sub("", line)
    cells = []
    style = style.copy() if style is not None else Style()
    position = 0
    for match in _SGR.finditer(line):
        for character in line[position:match.start()]:
            cells.append((character, style.copy()))
        style = _apply_sgr(style, match.group(1))
        position = match.end()
    for character in line[position:]:
        cells.append((character, style.copy()))
    return (cells, style) if with_style else cells
