"""A CUPS of the test's own: cupsd started by the test as a process of its
own, with its own configuration, spool, cache, logs and state under one
folder, listening on its own socket and on a port of 127.0.0.1 only, never
the machine's cupsd. Its queues print through the cups-pdf backend into the
folder's out/. cups-pdf reads its settings from /etc/cups/cups-pdf.conf
only, so cupsd runs in a mount namespace of its own (unshare -m) in which
the instance's etc/ is bind-mounted on /etc/cups; nothing of the machine's
own /etc/cups is read or changed.
"""

import ctypes
import glob
import os
import re
import shutil
import signal
import socket
import subprocess
import time

CUPSD = shutil.which("cupsd", path=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")
LPADMIN = shutil.which("lpadmin", path=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")
PR_SET_PDEATHSIG = 1
CUPS_PDF_BACKEND = "/usr/lib/cups/backend/cups-pdf"
CUPS_PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
# A printer with margins: the imageable area leaves a quarter inch at the
# sides and half an inch at the top and the bottom.
GENERIC_POSTSCRIPT = "drv:///sample.drv/generic.ppd"
TEXT_ONLY = "drv:///cupsfilters.drv/textonly.ppd"


def why_unavailable():
    """Why no CUPS of a test's own can run here, or None when one can."""
    if os.geteuid() != 0:
        return "needs root for cupsd's backends and for a mount namespace"
    for what, path in (("cupsd", CUPSD), ("lpadmin", LPADMIN), ("unshare", shutil.which("unshare")),
                       ("lp", shutil.which("lp")), ("the cups-pdf backend", CUPS_PDF_BACKEND)):
        if not path or not os.path.exists(path):
            return f"no {what}"
    probe = subprocess.run(["unshare", "-m", "true"], capture_output=True)
    if probe.returncode != 0:
        return "no mount namespace: " + probe.stderr.decode(errors="replace").strip()
    return None


def _ended_with_the_test():
    """In the child before it runs cupsd: SIGTERM when the test's process
    ends, however it ends, so that no cupsd outlives the test."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class OwnCups:
    def __init__(self, root, log_level="warn"):
        self.root = root
        self.etc = os.path.join(root, "etc")
        self.out = os.path.join(root, "out")
        self.socket = os.path.join(root, "run", "cups.sock")
        self.port = free_port()
        self.log_level = log_level
        self.process = None

    def env(self):
        """The environment of a client of this CUPS (lp, lpstat, lpadmin)."""
        return dict(os.environ, CUPS_SERVER=self.socket)

    def start(self, timeout=30):
        for folder in ("etc/ppd", "etc/ssl", "spool/tmp", "cache", "run", "log", "out",
                       "cups-pdf-spool"):
            os.makedirs(os.path.join(self.root, folder), exist_ok=True)
        os.chmod(self.root, 0o755)
        # The filters run as lp: they reach the spool's temporary files and
        # cups-pdf's folders.
        for folder in ("spool", "spool/tmp", "out", "cups-pdf-spool"):
            os.chmod(os.path.join(self.root, folder), 0o1777)
        self._write("etc/cupsd.conf", f"""
Listen {self.socket}
Listen 127.0.0.1:{self.port}
LogLevel {self.log_level}
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""")
        self._write("etc/cups-files.conf", f"""
ServerRoot /etc/cups
RequestRoot {self.root}/spool
TempDir {self.root}/spool/tmp
CacheDir {self.root}/cache
StateDir {self.root}/run
ErrorLog {self.root}/log/error_log
AccessLog {self.root}/log/access_log
PageLog {self.root}/log/page_log
User lp
Group lp
SystemGroup root
""")
        self._write("etc/cups-pdf.conf", f"""
Out {self.out}
AnonDirName {self.out}
Spool {self.root}/cups-pdf-spool
Log {self.root}/log
UserUMask 0022
Grp root
Label 1
LogType {7 if self.log_level == "debug" else 1}
""")
        command = (f"mount --bind {self.etc} /etc/cups && exec {CUPSD} -f "
                   f"-c /etc/cups/cupsd.conf -s /etc/cups/cups-files.conf")
        self.process = subprocess.Popen(["unshare", "-m", "--propagation", "private",
                                         "sh", "-c", command],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, preexec_fn=_ended_with_the_test)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("cupsd ended: " + self.process.stderr.read().decode(errors="replace")
                                   + self.log())
            if subprocess.run(["lpstat", "-r"], env=self.env(), capture_output=True,
                              text=True).stdout.startswith("scheduler is running"):
                return
            time.sleep(0.05)
        raise RuntimeError("cupsd did not answer within %d s" % timeout + self.log())

    def stop(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stderr.close()
        self.process = None

    def add_queue(self, name, driver=CUPS_PDF_PPD, options=()):
        """A queue printing through cups-pdf with a PPD file or a driver's model."""
        given = ["-P" if driver.startswith("/") else "-m", driver]
        subprocess.run([LPADMIN, "-p", name, "-E", "-v", "cups-pdf:/", *given, *options],
                       env=self.env(), check=True, capture_output=True)

    def add_queue_with_margins(self, name):
        """A PostScript printer whose sheets have the Generic PDF Printer's
        margins: a quarter inch at the sides, half an inch at the top and the
        bottom (Letter "18 36 594 756", A4 "18 36 577 806")."""
        self.add_queue(name, GENERIC_POSTSCRIPT)
        path = os.path.join(self.etc, "ppd", name + ".ppd")
        with open(path, encoding="latin-1") as f:
            ppd = f.read()
        for size, area in (("Letter/US Letter", "18 36 594 756"), ("A4/A4", "18 36 577 806")):
            ppd = re.sub(r'(\*ImageableArea ' + re.escape(size) + r': )"[^"]*"', rf'\1"{area}"', ppd)
        margins = os.path.join(self.root, name + ".ppd")
        with open(margins, "w", encoding="latin-1") as f:
            f.write(ppd)
        self.add_queue(name, margins)

    def lp(self, *arguments):
        """The lp command line that prints on this CUPS."""
        return ["lp", "-h", f"127.0.0.1:{self.port}", *arguments]

    def wait_for_pdfs(self, count, timeout=60):
        """The first `count` PDFs cups-pdf wrote, in the order they were made."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            done = subprocess.run(["lpstat", "-o"], env=self.env(), capture_output=True,
                                  text=True).stdout.strip()
            pdfs = sorted(glob.glob(os.path.join(self.out, "**", "*.pdf"), recursive=True),
                          key=os.path.getmtime)
            if len(pdfs) >= count and not done:
                return pdfs
            time.sleep(0.1)
        raise AssertionError(f"{count} PDFs from CUPS within {timeout} s" + self.log())

    def log(self):
        path = os.path.join(self.root, "log", "error_log")
        if not os.path.exists(path):
            return ""
        with open(path, errors="replace") as f:
            return "\n" + f.read()[-4000:]

    def _write(self, name, text):
        with open(os.path.join(self.root, name), "w") as f:
            f.write(text.lstrip())
