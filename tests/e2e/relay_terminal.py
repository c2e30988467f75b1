"""A terminal between the tmux pane and a program, for the tests of what the
program asks of its terminal and gives back.

    relay_terminal.py LOG ANSWERS [quit] -- COMMAND...

runs COMMAND on a pseudo-terminal of its own, the pane's size, and relays
bytes both ways between it and the pane, writing to LOG, one JSON list a
line, the program's process id (["pid", hex]) and then what went each way,
in order: ["out", hex] for what the program wrote, ["in", hex] for what
reached it. ANSWERS says who answers the questions the
program asks of its terminal (DECRQM, CSI ? 1036 $ p, and the device
attributes, CSI c):

  pass       the pane (tmux) gets them and answers what it answers
  none       nobody: they are kept from the pane
  state=N    the relay, at once: the mode is in state N, then the attributes
  late=N     the relay, only when the pane sends Ctrl+] (which the program
             never sees): "a", the answers as for state=N, "b", in one write
  slow=N     the relay, as for state=N, but a while after the questions came

With "quit" the relay types q for the program as soon as the questions come,
so that the program ends before any slow answer comes.

When the program has ended, the bytes still waiting at its terminal's input
(which the shell would have read) are logged as ["left", hex], and the relay
ends with the program's status.
"""

import fcntl
import json
import os
import select
import signal
import struct
import subprocess
import sys
import termios
import threading
import tty

QUESTIONS = (b"\x1b[?1036$p", b"\x1b[c")
TRIGGER = b"\x1d"  # Ctrl+]
SLOW_ANSWER_SECONDS = 0.2


def answers(state):
    return b"\x1b[?1036;%d$y\x1b[?1;2c" % state


def main():
    log_path, mode = sys.argv[1], sys.argv[2]
    quit_at_once = "quit" in sys.argv[3:sys.argv.index("--")]
    command = sys.argv[sys.argv.index("--") + 1:]
    kind, _, value = mode.partition("=")
    log = open(log_path, "w", encoding="utf-8")
    lock = threading.Lock()

    def record(direction, data):
        with lock:
            log.write(json.dumps([direction, data.hex()]) + "\n")
            log.flush()

    master, slave = os.openpty()
    size = fcntl.ioctl(sys.stdout.fileno(), termios.TIOCGWINSZ, struct.pack("HHHH", 0, 0, 0, 0))
    fcntl.ioctl(slave, termios.TIOCSWINSZ, size)
    child = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave,
                             start_new_session=True,
                             preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    record("pid", str(child.pid).encode())
    pane = sys.stdin.fileno()
    saved = termios.tcgetattr(pane)
    tty.setraw(pane)

    def to_program(data):
        record("in", data)
        os.write(master, data)

    timers = []

    try:
        while True:
            # Looked at before the select: once the program has ended, all it
            # wrote is already waiting, so a select that finds nothing to read
            # means there is nothing left to relay.
            ended = child.poll() is not None
            ready = select.select([master, pane], [], [], 0.05)[0]
            if master in ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    data = b""
                if not data:
                    break
                record("out", data)
                asked = any(question in data for question in QUESTIONS)
                if kind != "pass":
                    for question in QUESTIONS:
                        data = data.replace(question, b"")
                if asked and quit_at_once:
                    to_program(b"q")
                if asked and kind == "state":
                    to_program(answers(int(value)))
                elif asked and kind == "slow":
                    timers.append(threading.Timer(SLOW_ANSWER_SECONDS, to_program,
                                                  [answers(int(value))]))
                    timers[-1].start()
                os.write(sys.stdout.fileno(), data)
            if pane in ready:
                data = os.read(pane, 65536)
                if kind == "late" and TRIGGER in data:
                    data = data.replace(TRIGGER, b"a" + answers(int(value)) + b"b")
                if data:
                    to_program(data)
            if ended and master not in ready:
                break
    finally:
        termios.tcsetattr(pane, termios.TCSADRAIN, saved)
    status = child.wait()
    for timer in timers:  # a slow answer still on its way
        timer.join()
    # What the program left unread, as the shell after it would read it.
    modes = termios.tcgetattr(slave)
    modes[3] &= ~(termios.ICANON | termios.ECHO)
    modes[6][termios.VMIN] = 0
    modes[6][termios.VTIME] = 0
    termios.tcsetattr(slave, termios.TCSANOW, modes)
    left = os.read(slave, 65536) if select.select([slave], [], [], 0)[0] else b""
    record("left", left)
    log.close()
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    sys.exit(main())
