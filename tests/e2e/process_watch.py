"""What a test can see of a process it started, read only through what every
Linux kernel shows the same way: the state and parent in /proc/PID/stat, the
count of voluntary context switches in /proc/PID/status (each a sleep that
ended), the open descriptors in /proc/PID/fd, the bytes queued in a pipe or
waiting in a terminal's input (FIONREAD), and SIGSTOP and SIGCONT. Nothing
here reads a kernel function's name or a feature of one kernel version.

Standard library only.
"""

import contextlib
import fcntl
import os
import signal
import struct
import termios
import time

POLL_SECONDS = 0.01


def wait_until(what, done, timeout=30):
    """Polls `done` until it holds; `timeout` only bounds a wait that never
    ends, it is not what the test measures."""
    deadline = time.monotonic() + timeout
    while not done():
        if time.monotonic() >= deadline:
            raise AssertionError(f"{what} within {timeout} s")
        time.sleep(POLL_SECONDS)


def _stat_fields(pid):
    """The fields of /proc/PID/stat after the command name, which may hold
    blanks and brackets of its own: field 3 (the state) comes first."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None


def state(pid):
    """The process's state letter (R, S, D, T, Z, ...); None once it is gone."""
    fields = _stat_fields(pid)
    return fields[0] if fields else None


def running(pid):
    """The process is there and not a zombie."""
    return state(pid) not in (None, "Z", "X")


def children(pid):
    """The processes whose parent is `pid`, by a walk of /proc."""
    found = []
    for name in os.listdir("/proc"):
        if name.isdigit():
            fields = _stat_fields(name)
            if fields and int(fields[1]) == pid:
                found.append(int(name))
    return sorted(found)


def command_name(pid):
    with open(f"/proc/{pid}/comm") as f:
        return f.read().strip()


def sleeps_ended(pid):
    """How often the process has gone to sleep and woken since it started."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise AssertionError(f"/proc/{pid}/status counts no context switches")


def descriptor_targets(pid):
    """What each open descriptor of the process names ("pipe:[123]", a path)."""
    folder = f"/proc/{pid}/fd"
    targets = []
    for fd in os.listdir(folder):
        with contextlib.suppress(OSError):
            targets.append(os.readlink(os.path.join(folder, fd)))
    return targets


def _queued(fd):
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]


def queued_in_pipe(pid):
    """The bytes queued in the first pipe among the process's descriptors,
    opened again through /proc without taking any of them."""
    folder = f"/proc/{pid}/fd"
    for fd in os.listdir(folder):
        path = os.path.join(folder, fd)
        try:
            if not os.readlink(path).startswith("pipe:"):
                continue
            pipe = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        except OSError:
            continue
        try:
            return _queued(pipe)
        finally:
            os.close(pipe)
    return 0


def unread_input(tty):
    """The bytes typed into a terminal (a path such as tmux's pane_tty) that
    no process has read yet."""
    fd = os.open(tty, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY)
    try:
        return _queued(fd)
    finally:
        os.close(fd)


@contextlib.contextmanager
def stopped(pid):
    """The process held by SIGSTOP while the block runs, then let go on."""
    os.kill(pid, signal.SIGSTOP)
    try:
        wait_until(f"process {pid} stopped", lambda: state(pid) in ("T", "t", None))
        yield
    finally:
        os.kill(pid, signal.SIGCONT)
    wait_until(f"process {pid} going on", lambda: state(pid) not in ("T", "t"))


def typed_and_read(pid, tty, send, length):
    """Sends `length` bytes of keys with `send` while the process is stopped,
    so that they are seen to arrive in the terminal whole, then lets it go
    on and waits until it has read them all."""
    with stopped(pid):
        before = unread_input(tty)
        send()
        wait_until("the keys in the terminal", lambda: unread_input(tty) >= before + length)
    wait_until("the keys read", lambda: unread_input(tty) == 0)


def wait_for_retries(pid, what, value=lambda: True, times=3):
    """Waits until the process is asleep and, since `value()` took the value
    it has now (one that is not false), has gone to sleep and woken again
    `times` times: it waits for something that does not come, and keeps
    trying. A change of the value starts the count again."""
    seen = {"value": None, "since": 0}

    def done():
        now = value()
        if not now or now != seen["value"]:
            seen.update(value=now, since=sleeps_ended(pid))
            return False
        return state(pid) == "S" and sleeps_ended(pid) - seen["since"] >= times
    wait_until(what, done)
