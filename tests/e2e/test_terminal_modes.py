"""What the program asks of its terminal, and gives back, in a real terminal.

While it runs, Alt must send ESC first (xterm's metaSendsEscape, CSI ? 1036 h);
before setting that the program asks for the mode's state (DECRQM) and then for
the device attributes, and at every way out it gives back what the terminal
told, or resets the mode where the terminal could not tell. The cursor keys'
and the keypad's modes are never touched: a terminal found in application mode
is left in it. The questions hold up neither the start nor the end: an answer
that comes late types nothing and loses no key typed around it, and a terminal
that never answers does not hold the program. A terminal that cannot place the
cursor is refused as an unknown one is.

The probe and vocabolo run in tmux behind relay_terminal.py, which records
every byte they write and read and plays the terminal's part in the answers.
tmux 3.3 answers the device attributes (CSI ? 1 ; 2 c) and not DECRQM.
"""

import json
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_terminal import PROBE, STATUS_ROW, TITLE  # noqa: E402
from tmux_harness import TmuxSession, report_after, tmux_available  # noqa: E402
from vocabolo_e2e import MAIN_MENU, PROGRAM, VocaboloTest, answer, control  # noqa: E402

RELAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "relay_terminal.py")

ASK_STATE = b"\x1b[?1036$p"
SET = b"\x1b[?1036h"
RESET = b"\x1b[?1036l"
ASK_ATTRIBUTES = b"\x1b[c"
# What curses sends for rmkx under xterm and tmux, and its opposites: none of
# them may be written.
CURSOR_AND_KEYPAD_MODES = (b"\x1b[?1l", b"\x1b[?1h", b"\x1b>", b"\x1b=")
# Sets the cursor keys and the keypad in application mode, then runs the command.
IN_APPLICATION_MODE = 'printf "\\033[?1h\\033="; exec "$@"'


def relayed(log, answers, argv, quit_at_once=False):
    return [sys.executable, RELAY, log, answers] + (["quit"] if quit_at_once else []) + ["--"] + argv


class Traffic:
    """What relay_terminal.py logged: the program's process id, its bytes
    written before the first key that reached it and after the last, and
    what it left unread."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as log:
            records = [json.loads(line) for line in log]
        self.written = [(way, bytes.fromhex(data)) for way, data in records]
        keys = [i for i, (way, _) in enumerate(self.written) if way == "in"]
        first = keys[0] if keys else len(self.written)
        last = keys[-1] if keys else len(self.written)
        self.start = b"".join(data for way, data in self.written[:first] if way == "out")
        self.end = b"".join(data for way, data in self.written[last:] if way == "out")
        self.left = b"".join(data for way, data in self.written if way == "left")
        self.everything = b"".join(data for way, data in self.written if way == "out")
        self.pid = int(dict(self.written)["pid"])


def assert_modes_untouched(test, traffic):
    for mode in CURSOR_AND_KEYPAD_MODES:
        test.assertFalse(mode in traffic.everything, f"{mode!r} was written")


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(PROBE, "terminal_probe not found under VOCABOLO_BUILD_DIR")
class ProbeModesTest(unittest.TestCase):
    def start(self, answers, quit_at_once=False, application_mode=False):
        workdir = tempfile.TemporaryDirectory(prefix="vocabolo-e2e-")
        self.addCleanup(workdir.cleanup)
        self.log = os.path.join(workdir.name, "traffic.log")
        argv = relayed(self.log, answers, [PROBE], quit_at_once)
        if application_mode:
            argv = ["sh", "-c", IN_APPLICATION_MODE, "sh"] + argv
        tmux = TmuxSession(report_after(argv), cwd=workdir.name, env={"LANG": "C.UTF-8"})
        tmux.start()
        self.addCleanup(tmux.kill)
        return tmux

    def press(self, tmux, count, send):
        send()
        screen = tmux.wait_for(re.compile(rf"\(key {count}\)"))
        return screen.split("\n")[STATUS_ROW - 1].split(" (key")[0]

    def assert_asked_at_start(self, traffic):
        asked = traffic.start.find(ASK_STATE)
        self.assertGreaterEqual(asked, 0, traffic.start)
        self.assertGreater(traffic.start.find(SET), asked, "set before the state was asked")
        self.assertGreater(traffic.start.find(ASK_ATTRIBUTES), traffic.start.find(SET))

    def assert_modes_untouched(self, traffic):
        assert_modes_untouched(self, traffic)

    def test_the_end_gives_back_what_the_terminal_told(self):
        cases = [
            # who answers, the key that ends the probe, its status, the end resets the mode
            ("state=1", "q", 0, False),  # set before: left set
            ("state=2", "q", 0, True),
            ("state=0", "q", 0, False),  # a mode the terminal does not know
            ("state=4", "q", 0, False),  # always reset
            ("pass", "q", 0, True),  # tmux cannot tell: reset, xterm's default
            ("none", "q", 0, True),
            ("state=1", "x", 5, False),  # exit() without unwinding
            ("state=2", "x", 5, True),
            ("state=1", "!", 128 + signal.SIGSEGV, False),  # a crash
            ("state=2", "!", 128 + signal.SIGSEGV, True),
            ("pass", "!", 128 + signal.SIGSEGV, True),
        ]
        for answers, key, status, resets in cases:
            with self.subTest(answers=answers, key=key):
                tmux = self.start(answers)
                tmux.wait_for(TITLE)
                # A key read after the answers came: the probe knows them by then.
                self.assertEqual(self.press(tmux, 1, lambda: tmux.send_text("a")), "KEY 97")
                tmux.send_text(key)
                self.assertEqual(tmux.wait_for_exit(), status)
                traffic = Traffic(self.log)
                self.assert_asked_at_start(traffic)
                self.assertEqual(RESET in traffic.end, resets, traffic.end)
                self.assertNotIn(SET, traffic.end)
                self.assert_modes_untouched(traffic)
                self.assertEqual(traffic.left, b"")
                tmux.kill()

    def test_a_late_answer_types_nothing_and_keeps_the_keys_around_it(self):
        tmux = self.start("late=2")
        tmux.wait_for(TITLE)
        self.assertEqual(self.press(tmux, 1, lambda: tmux.send_text("c")), "KEY 99")
        # "a", the answers and "b" in one write, long after the start
        self.assertEqual(self.press(tmux, 3, lambda: tmux.send_keys("C-]")), "KEY 98")
        self.assertIn("KEY 98 (key 3)", tmux.row(STATUS_ROW))
        self.assertEqual(self.press(tmux, 4, lambda: tmux.send_text("d")), "KEY 100")
        tmux.send_text("q")
        self.assertEqual(tmux.wait_for_exit(), 0)
        traffic = Traffic(self.log)
        self.assertIn(RESET, traffic.end, "the late answer was taken: reset before")
        self.assertEqual(traffic.left, b"")

    def test_strings_a_terminal_sends_type_nothing(self):
        tmux = self.start("pass")
        tmux.wait_for(TITLE)
        strings = [
            b"\x1b]11;rgb:0000/0000/0000\x07",  # a colour, ended by BEL
            b"\x1b]10;rgb:ffff/ffff/ffff\x1b\\",  # ended by ST
            b"\x1bP1$r0m\x1b\\",  # a setting (DCS)
            b"\x1b_Gi=1;OK\x1b\\",  # a graphics answer (APC)
        ]
        for count, string in enumerate(strings, start=1):
            with self.subTest(string=string):
                self.assertEqual(self.press(tmux, count, lambda: tmux.send_bytes(string + b"a")),
                                 "KEY 97")

    def test_answers_that_come_as_the_program_ends_are_read_not_left(self):
        # q at once, the answers a while after: the end waits for them, so
        # that they are not left for the shell to read (or echo).
        tmux = self.start("slow=1", quit_at_once=True)
        self.assertEqual(tmux.wait_for_exit(), 0)
        traffic = Traffic(self.log)
        self.assertEqual(traffic.left, b"")
        self.assertNotIn(RESET, traffic.end, "the answer (set before) was taken")

    def test_a_terminal_that_never_answers_does_not_hold_the_program(self):
        for quit_at_once in (True, False):
            with self.subTest(quit_at_once=quit_at_once):
                tmux = self.start("none", quit_at_once=quit_at_once)
                if not quit_at_once:
                    tmux.wait_for(TITLE)
                    self.assertEqual(self.press(tmux, 1, lambda: tmux.send_text("a")), "KEY 97")
                    tmux.send_text("q")
                self.assertEqual(tmux.wait_for_exit(), 0)
                traffic = Traffic(self.log)
                self.assert_asked_at_start(traffic)
                self.assertIn(RESET, traffic.end)
                tmux.kill()

    def test_application_cursor_and_keypad_modes_are_left_as_found(self):
        for key, status in (("q", 0), ("x", 5), ("!", 128 + signal.SIGSEGV)):
            with self.subTest(key=key):
                tmux = self.start("pass", application_mode=True)
                tmux.wait_for(TITLE)
                self.assertEqual(tmux.flag("keypad_cursor_flag"), "1")
                self.assertEqual(tmux.flag("keypad_flag"), "1")
                # tmux sends the cursor keys in their application form now
                self.assertEqual(self.press(tmux, 1, lambda: tmux.send_keys("Up")), "KEY 0 72")
                tmux.send_text(key)
                self.assertEqual(tmux.wait_for_exit(), status)
                self.assertEqual(tmux.flag("keypad_cursor_flag"), "1", "cursor keys reset")
                self.assertEqual(tmux.flag("keypad_flag"), "1", "keypad reset")
                self.assert_modes_untouched(Traffic(self.log))
                tmux.kill()


@unittest.skipUnless(tmux_available(), "tmux is not installed")
@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
class VocaboloModesTest(VocaboloTest):
    def test_the_start_asks_and_sets_and_every_end_gives_back(self):
        for how in ("menu", "SIGTERM"):
            with self.subTest(how=how):
                log = self.path(f"traffic-{how}.log")
                tmux = self.start(relayed(log, "state=2", [PROGRAM]))
                tmux.wait_for(MAIN_MENU)
                if how == "menu":
                    answer(tmux, "e")
                    self.assertEqual(tmux.wait_for_exit(), 0)
                else:
                    os.kill(Traffic(log).pid, signal.SIGTERM)
                    self.assertEqual(tmux.wait_for_exit(), 128 + signal.SIGTERM)
                traffic = Traffic(log)
                asked = traffic.everything.find(ASK_STATE)
                self.assertGreaterEqual(asked, 0)
                self.assertGreater(traffic.everything.find(SET), asked)
                self.assertGreater(traffic.everything.find(ASK_ATTRIBUTES), asked)
                self.assertIn(RESET, traffic.end)
                assert_modes_untouched(self, traffic)
                tmux.kill()

    def test_application_cursor_and_keypad_modes_are_left_as_found(self):
        tmux = self.start(["sh", "-c", IN_APPLICATION_MODE, "sh", PROGRAM])
        tmux.wait_for(MAIN_MENU)
        self.assertEqual(tmux.flag("keypad_cursor_flag"), "1")
        answer(tmux, "e")
        self.assertEqual(tmux.wait_for_exit(), 0)
        self.assertEqual(tmux.flag("keypad_cursor_flag"), "1", "cursor keys reset")
        self.assertEqual(tmux.flag("keypad_flag"), "1", "keypad reset")

    def test_a_full_disk_as_a_help_window_opens_leaves_no_screen_file(self):
        # A dictionary that exists already, and a limit of one 512-byte block:
        # the screen under the window (967 bytes) is the first write to fail.
        for name in ("VOCABOLO.DAT", "VOCABOLO.ISI"):
            self.write(name, b"")
        self.write("VOCABOLO.MAP", control(0, 0, 0))
        tmux = self.start(["sh", "-c", 'ulimit -f 1 && exec "$0"', PROGRAM])
        tmux.wait_for(MAIN_MENU)
        tmux.send_keys("Escape")
        screen = tmux.wait_until(lambda s: "EXIT:" in s, what="the program to end")
        self.assertIn("Disk full. No recovery possible. Program aborting.", screen)
        self.assertFalse(os.path.exists(self.path("$$$$$$$$.$$$")))


@unittest.skipUnless(os.access(PROGRAM, os.X_OK), "vocabolo is not built")
class RefusedTerminalTest(VocaboloTest):
    def run_on_terminal(self, term):
        """vocabolo on a terminal of its own under TERM=term: its status and
        every byte it wrote there."""
        master, slave = os.openpty()
        program = subprocess.Popen([PROGRAM], cwd=self.dir, stdin=slave, stdout=slave,
                                   stderr=slave, env=dict(os.environ, TERM=term,
                                                          LANG="C.UTF-8"))
        os.close(slave)
        status = program.wait(timeout=30)
        written = b""
        while select.select([master], [], [], 0)[0]:
            try:
                data = os.read(master, 65536)
            except OSError:
                break
            if not data:
                break
            written += data
        os.close(master)
        return status, written

    def test_a_terminal_that_cannot_place_the_cursor_is_refused_as_an_unknown_one(self):
        cases = [
            ("vocabolo-no-such-terminal", b'vocabolo: cannot drive the terminal '
                                          b'"vocabolo-no-such-terminal"\r\n'),
            ("dumb", b'vocabolo: cannot drive the terminal "dumb": '
                     b'it cannot place the cursor\r\n'),
        ]
        for term, message in cases:
            with self.subTest(term=term):
                status, written = self.run_on_terminal(term)
                self.assertEqual(status, 70)
                self.assertEqual(written, message, "nothing but the message was written")


if __name__ == "__main__":
    unittest.main()
