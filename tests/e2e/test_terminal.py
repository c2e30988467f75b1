"""The terminal back end in a real terminal: terminal_probe driven in tmux.

The probe draws all 256 CP437 codes and a few colour cells, shows the codes
of each key it reads ("KEY 0 59 (key 3)"), ends on "q", leaves through exit()
on "x" and crashes on "!". Every way out must leave the terminal as it was:
the shell's modes back on, the alternate screen left, the cursor shown, the
keypad in its normal mode and the attributes reset.
"""

import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from process_watch import typed_and_read  # noqa: E402
from tmux_harness import (  # noqa: E402
    RESTORED_MODES, TmuxSession, report_after, require_terminal, tmux_available)

TITLE = "terminal probe: all 256 codes"
GRID_TOP = 3  # the row of codes 0-15
STATUS_ROW = 22
PID_ROW = re.compile(r"^PID (\d+)", re.MULTILINE)
# ncurses waits this long after a lone Escape unless told otherwise.
CURSES_DEFAULT_ESCAPE_DELAY = 1.0


def find_probe():
    build = os.environ.get("VOCABOLO_BUILD_DIR")
    if not build:
        return None
    for place in ("tests", "bin", "."):
        path = os.path.join(build, place, "terminal_probe")
        if os.access(path, os.X_OK):
            return path
    return None


PROBE = find_probe()


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(PROBE, "terminal_probe not found under VOCABOLO_BUILD_DIR")
class TerminalTest(unittest.TestCase):
    def start(self, env=None, term="tmux-256color", width=80, height=25):
        workdir = tempfile.TemporaryDirectory(prefix="vocabolo-e2e-")
        self.addCleanup(workdir.cleanup)
        # The C locale, as in many CI jobs: the console must still draw glyphs.
        environment = {"LC_ALL": "C", "LANG": "C"}
        environment.update(env or {})
        tmux = TmuxSession(report_after([PROBE]), cwd=workdir.name, env=environment,
                           width=width, height=height, term=term)
        tmux.start()
        self.addCleanup(tmux.kill)
        # The probe's pid on the last row comes last: the whole screen is there.
        tmux.wait_for(PID_ROW)
        return tmux

    def probe_pid(self, tmux):
        return int(PID_ROW.search(tmux.wait_for(PID_ROW)).group(1))

    def read_by_the_probe(self, tmux, pid, data):
        """Sends bytes and waits until the probe has read them all."""
        typed_and_read(pid, tmux.flag("pane_tty"), lambda: tmux.send_bytes(data), len(data))

    def press(self, tmux, count, send):
        """Sends a key with `send` and waits for the probe to show key `count`."""
        send()
        screen = tmux.wait_for(re.compile(rf"\(key {count}\)"))
        return screen.split("\n")[STATUS_ROW - 1]

    def assert_restored(self, tmux, status):
        self.assertEqual(tmux.wait_for_exit(), status)
        modes = tmux.terminal_modes()
        for mode in RESTORED_MODES:
            self.assertTrue(modes.get(mode), f"{mode} is off after the probe: {modes}")
        self.assertEqual(tmux.flag("alternate_on"), "0", "still on the alternate screen")
        self.assertEqual(tmux.flag("cursor_flag"), "1", "the cursor is still hidden")
        self.assertEqual(tmux.flag("keypad_cursor_flag"), "0", "cursor keys still in keypad mode")
        self.assertEqual(tmux.flag("keypad_flag"), "0", "keypad still in application mode")
        self.assertNotIn(TITLE, tmux.capture(), "the probe's screen is still shown")
        exit_style = tmux.style_of(f"EXIT:{status}")
        self.assertEqual((exit_style.foreground, exit_style.background, exit_style.blink),
                         (None, None, False), "attributes not reset")

    def test_grid_shows_cp437_glyphs_in_the_c_locale(self):
        tmux = self.start()
        rows = tmux.rows()
        self.assertEqual(rows[0].rstrip(), TITLE)
        expected = {
            # the row of codes 16 * high ... 16 * high + 15, every second column
            0x0: "☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼",
            0x8: "Ç ü é â ä à å ç ê ë è ï î ì Ä Å",
            0xB: "░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐",
            0xC: "└ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧",
            0xD: "╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀",
            0xF: "≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■",
        }
        for high, glyphs in expected.items():
            row = rows[GRID_TOP - 1 + high]
            self.assertEqual(row[:4], f"{high:X}_  ", row)
            self.assertIn(glyphs, row)
        # code 0 is a blank, code 127 the house
        self.assertTrue(rows[GRID_TOP - 1].startswith("0_    ☺"), rows[GRID_TOP - 1])
        self.assertTrue(rows[GRID_TOP - 1 + 7].rstrip().endswith("~ ⌂"), rows[GRID_TOP - 1 + 7])

    def test_colours_and_blink(self):
        cases = [
            # term, text, (foreground, background, bold, blink)
            ("tmux-256color", "yellow on blue", (11, 4, False, False)),
            ("tmux-256color", "blinking yellow on red", (11, 1, False, True)),
            ("tmux-256color", "white on black", (15, 0, False, False)),
            ("xterm-256color", "yellow on blue", (11, 4, False, False)),
            # eight colours: the bright half is bold
            ("xterm", "yellow on blue", (3, 4, True, False)),
            ("xterm", "blinking yellow on red", (3, 1, True, True)),
        ]
        sessions = {}
        for term, text, expected in cases:
            with self.subTest(term=term, text=text):
                if term not in sessions:
                    sessions[term] = self.start(term=term)
                # tmux reports curses colours: 4 is blue, 1 red, 11 bright yellow
                style = sessions[term].style_of(text)
                self.assertEqual((style.foreground, style.background, style.bold, style.blink),
                                 expected, style)

    def test_keys_decode_to_pc_codes(self):
        keys = [
            # what is sent, how, what the probe reads
            ("BSpace (127)", lambda t: t.send_bytes(b"\x7f"), "KEY 8"),
            ("C-h", lambda t: t.send_keys("C-h"), "KEY 8"),
            ("Enter", lambda t: t.send_keys("Enter"), "KEY 13"),
            ("Escape", lambda t: t.send_keys("Escape"), "KEY 27"),
            ("C-t", lambda t: t.send_keys("C-t"), "KEY 20"),
            ("F1", lambda t: t.send_keys("F1"), "KEY 0 59"),
            ("F10", lambda t: t.send_keys("F10"), "KEY 0 68"),
            ("F12", lambda t: t.send_keys("F12"), "KEY 0 134"),
            ("Up", lambda t: t.send_keys("Up"), "KEY 0 72"),
            ("Left", lambda t: t.send_keys("Left"), "KEY 0 75"),
            ("Home", lambda t: t.send_keys("Home"), "KEY 0 71"),
            ("End", lambda t: t.send_keys("End"), "KEY 0 79"),
            ("IC", lambda t: t.send_keys("IC"), "KEY 0 82"),
            ("PPage", lambda t: t.send_keys("PPage"), "KEY 0 73"),
            ("DC", lambda t: t.send_keys("DC"), "KEY 0 83"),
            ("NPage", lambda t: t.send_keys("NPage"), "KEY 0 81"),
            ("a", lambda t: t.send_text("a"), "KEY 97"),
            ("é", lambda t: t.send_text("é"), "KEY 130"),
            # raw bytes, whatever the pane's terminal description says
            ("Up, normal mode", lambda t: t.send_bytes(b"\x1b[A"), "KEY 0 72"),
            ("F1 of VT220 and PuTTY", lambda t: t.send_bytes(b"\x1b[11~"), "KEY 0 59"),
            ("F1 of the Linux console", lambda t: t.send_bytes(b"\x1b[[A"), "KEY 0 59"),
            ("Ctrl+Right", lambda t: t.send_bytes(b"\x1b[1;5C"), "KEY 0 116"),
            ("Shift+F5", lambda t: t.send_bytes(b"\x1b[15;2~"), "KEY 0 88"),
            ("Alt+a", lambda t: t.send_bytes(b"\x1ba"), "KEY 0 30"),
            ("a and a combining grave", lambda t: t.send_bytes("a\u0300".encode()), "KEY 133"),
        ]
        for term in ("tmux-256color", "xterm-256color"):
            tmux = self.start(term=term)
            count = 0
            for name, send, expected in keys:
                with self.subTest(term=term, key=name):
                    count += 1
                    status = self.press(tmux, count, lambda: send(tmux))
                    self.assertEqual(status.split(" (key")[0], expected)

    def test_a_character_split_across_two_reads_arrives_whole(self):
        tmux = self.start()
        pid = self.probe_pid(tmux)
        cases = [
            # bytes sent in turn, each read before the next is sent; what the probe reads
            ("é in two reads", [b"\xc3", b"\xa9"], "KEY 130"),
            ("è in two reads", [b"\xc3", b"\xa8"], "KEY 138"),
            ("ß in two reads", [b"\xc3", b"\x9f"], "KEY 225"),
            ("€ (no CP437 code), then a", [b"\xe2\x82", b"\xac", b"a"], "KEY 97"),
        ]
        for count, (name, pieces, expected) in enumerate(cases, start=1):
            with self.subTest(name):
                def send():
                    for piece in pieces:
                        self.read_by_the_probe(tmux, pid, piece)
                status = self.press(tmux, count, send)
                self.assertEqual(status.split(" (key")[0], expected)

    # The one test here of an upper bound on time: it is the property itself.
    # The probe's delay is 25 ms, curses' a second: a lone Escape comes no
    # more than 600 ms after a letter does, each the best of three, taken in
    # turn and timed the same way, so that a busy machine slows both.
    def test_escape_alone_arrives_without_the_curses_delay(self):
        tmux = self.start()
        fastest = {"letter": None, "escape": None}
        sends = {"letter": lambda: tmux.send_text("a"), "escape": lambda: tmux.send_keys("Escape")}
        count = 0
        for _ in range(3):
            for key, send in sends.items():
                count += 1
                sent = time.monotonic()
                self.press(tmux, count, send)
                elapsed = time.monotonic() - sent
                fastest[key] = min(elapsed, fastest[key] or elapsed)
        self.assertIn("KEY 27 ", tmux.row(STATUS_ROW))
        self.assertLess(fastest["escape"] - fastest["letter"], CURSES_DEFAULT_ESCAPE_DELAY * 0.6)

    def test_the_users_escdelay_is_honoured(self):
        tmux = self.start(env={"ESCDELAY": "1500"})
        sent = time.monotonic()
        self.press(tmux, 1, lambda: tmux.send_keys("Escape"))
        self.assertGreaterEqual(time.monotonic() - sent, 1.0)
        self.assertIn("KEY 27 ", tmux.row(STATUS_ROW))

    def test_small_window_shows_a_notice_and_holds_keys(self):
        tmux = self.start()
        pid = self.probe_pid(tmux)
        tmux.resize(60, 20)
        tmux.wait_for("needs a window of at least 80 x 25")
        self.assertIn("this one is 60 x 20", tmux.capture())
        self.assertNotIn(TITLE, tmux.capture())
        # The probe reads the key and must not act on it while the window is
        # too small: a resize after it, still too small, shows the notice
        # again, and the key has not been shown before that.
        self.read_by_the_probe(tmux, pid, b"a")
        tmux.resize(61, 20)
        screen = tmux.wait_for("this one is 61 x 20")
        self.assertNotIn("(key 1)", screen)
        tmux.resize(80, 25)
        screen = tmux.wait_for("(key 1)")
        self.assertIn(TITLE, screen)
        self.assertIn("░ ▒ ▓", screen)
        self.assertIn("KEY 97 (key 1)", screen)
        # a bigger window keeps the screen at its top left
        tmux.resize(100, 30)
        tmux.wait_until(lambda screen: len(screen.split("\n")) >= 30, what="30 rows")
        rows = tmux.rows()
        self.assertEqual(rows[0].rstrip(), TITLE)
        self.assertTrue(rows[GRID_TOP - 1 + 0xB].startswith("B_  ░ ▒ ▓"))
        self.assertEqual(rows[26:], ["", "", "", ""])

    def test_q_ends_with_status_0_and_the_terminal_restored(self):
        tmux = self.start()
        tmux.send_text("q")
        self.assert_restored(tmux, 0)

    def test_exit_without_unwinding_restores_the_terminal(self):
        tmux = self.start()
        tmux.send_text("x")
        self.assert_restored(tmux, 5)

    def test_crash_restores_the_terminal(self):
        tmux = self.start()
        tmux.send_text("!")
        self.assert_restored(tmux, 128 + signal.SIGSEGV)

    def test_sigterm_ends_through_the_normal_path(self):
        tmux = self.start()
        os.kill(self.probe_pid(tmux), signal.SIGTERM)
        self.assert_restored(tmux, 128 + signal.SIGTERM)

    def test_a_terminal_that_goes_away_ends_the_probe_as_a_hang_up(self):
        # A terminal that is not the probe's controlling one sends no SIGHUP
        # when it closes: its reads fail, and that must end the program.
        require_terminal("xterm-256color")
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        probe = subprocess.Popen([PROBE], stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                                 env=dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8"))
        os.close(slave)
        seen = b""
        deadline = time.monotonic() + 10
        while b"probe" not in seen and time.monotonic() < deadline:
            if select.select([master], [], [], 0.1)[0]:
                seen += os.read(master, 65536)
        self.assertIn(b"probe", seen)
        os.close(master)
        try:
            status = probe.wait(timeout=10)
        except subprocess.TimeoutExpired:
            probe.kill()
            probe.wait()
            self.fail("the probe went on without its terminal")
        self.assertEqual(status, 128 + signal.SIGHUP)


if __name__ == "__main__":
    unittest.main()
