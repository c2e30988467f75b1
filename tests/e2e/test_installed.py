"""vocabolo as a user installs it, moved after installing and started in an
empty folder.

The tree is the one `cmake --install` makes from the build or, when
VOCABOLO_PACKAGE names a .deb, that package unpacked with dpkg-deb -x. Either
way it is moved elsewhere after installing, so nothing in it may depend on
the place it was made for. It holds the programs, zsort, the title screen,
the manual pages (compressed), the README, the copyright and the changelog,
and nothing else; every program answers
--version; each program in bin has a manual page that groff and man render
without a warning; and vocabolo, found on the PATH and started in an empty
folder, shows the title screen and prints sorted through zsort, leaving only
the dictionary and the printout's files in the folder.
"""

import fnmatch
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tmux_harness import tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    BUILD, MAIN_MENU, PRINTER_FILE, PROGRAM, REPORT_MENU, VocaboloTest, printed_entry,
    printed_header, programs_in, project_version)

PACKAGE = os.environ.get("VOCABOLO_PACKAGE", "")
CMAKE = os.environ.get("VOCABOLO_CMAKE", "cmake")

# Every file of the tree matches one of these.
TREE_FILES = ("bin/*", "libexec/vocabolo/zsort", "share/vocabolo/USR.SCR",
              "share/doc/vocabolo/README.md", "share/doc/vocabolo/copyright",
              "share/doc/vocabolo/changelog.gz", "share/man/man1/*.1.gz")
MANUAL_SECTIONS = ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "SEE ALSO")
QUIET_MAN = {"LC_ALL": "C.UTF-8", "MANWIDTH": "80", "MANPAGER": "cat", "PAGER": "cat"}

# Added in this order, printed sorted on the English word.
ENTRIES = (("pear", "pera", "pehr"), ("apple", "mela", "apl"))
SORTED = (1, 0)


def make_tree(root):
    """Installs (or unpacks) a tree under `root`, then moves it; returns where it is."""
    made = os.path.join(root, "made")
    if PACKAGE:
        subprocess.run(["dpkg-deb", "-x", PACKAGE, made], check=True)
        made = os.path.join(made, "usr")
    else:
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", made], check=True,
                       capture_output=True)
    moved = os.path.join(root, "moved", "elsewhere")
    os.makedirs(os.path.dirname(moved))
    os.rename(made, moved)
    return moved


def run(argv, **options):
    return subprocess.run(argv, capture_output=True, text=True, timeout=60, **options)


@unittest.skipUnless(PACKAGE or os.access(PROGRAM, os.X_OK),
                     "neither VOCABOLO_PACKAGE nor a built vocabolo")
class InstalledTreeTest(VocaboloTest):
    with_title_screen = False

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="vocabolo-installed-")
        cls.tree = make_tree(cls.root)
        cls.bin = os.path.join(cls.tree, "bin")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def test_the_tree_holds_the_programs_and_their_files_and_nothing_else(self):
        programs = programs_in(self.bin)
        self.assertIn("vocabolo", programs)
        self.assertIn("vocabolo-check", programs)
        if not PACKAGE:
            # Every program the build puts in bin/ but the helper.
            self.assertEqual(programs, [p for p in programs_in(os.path.dirname(PROGRAM))
                                        if p != "zsort"])
        zsort = os.path.join(self.tree, "libexec", "vocabolo", "zsort")
        self.assertTrue(os.access(zsort, os.X_OK), zsort)
        with open(os.path.join(self.tree, "share", "vocabolo", "USR.SCR"), "rb") as title:
            self.assertEqual(title.read(1), b"\xfd", "a screen image")
        for folder, _, names in os.walk(self.tree):
            for name in names:
                path = os.path.relpath(os.path.join(folder, name), self.tree)
                self.assertTrue(any(fnmatch.fnmatch(path, pattern) for pattern in TREE_FILES),
                                f"{path} is not installed")

    def test_every_program_answers_its_version(self):
        helper = os.path.join(self.tree, "libexec", "vocabolo", "zsort")
        for path in [os.path.join(self.bin, name) for name in programs_in(self.bin)] + [helper]:
            with self.subTest(program=path):
                done = run([path, "--version"], stdin=subprocess.DEVNULL)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout, f"{os.path.basename(path)} {project_version()}\n")

    def test_each_program_has_a_manual_page_that_renders_without_warnings(self):
        pages = os.path.join(self.tree, "share", "man", "man1")
        self.assertEqual(sorted(name[:-len(".1.gz")] for name in os.listdir(pages)),
                         programs_in(self.bin))
        unpacked = tempfile.mkdtemp(prefix="vocabolo-pages-", dir=self.root)
        for name in programs_in(self.bin):
            # groff reads no gzip: it and lexgrog get the page unpacked, man the page itself.
            with gzip.open(os.path.join(pages, name + ".1.gz"), "rt", encoding="utf-8") as source:
                text = source.read()
            page = os.path.join(unpacked, name + ".1")
            with open(page, "w", encoding="utf-8") as out:
                out.write(text)
            with self.subTest(page=name):
                headings = [line[4:].strip().strip('"') for line in text.splitlines()
                            if line.startswith(".SH ")]
                for section in MANUAL_SECTIONS:
                    self.assertIn(section, headings)
                groff = run(["groff", "-man", "-ww", "-z", page])
                self.assertEqual((groff.returncode, groff.stderr), (0, ""))
                man = run(["man", "--warnings", "-l", os.path.join(pages, name + ".1.gz")],
                          env={**os.environ, **QUIET_MAN})
                self.assertEqual((man.returncode, man.stderr), (0, ""))
                self.assertIn("NAME", man.stdout)
                whatis = run(["lexgrog", page])
                self.assertEqual(whatis.returncode, 0, whatis.stdout + whatis.stderr)
                self.assertIn(f'"{name} - ', whatis.stdout)

    @unittest.skipUnless(PACKAGE, "no VOCABOLO_PACKAGE to read")
    def test_the_package_names_itself_and_what_it_needs(self):
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        self.assertEqual(os.path.basename(PACKAGE), f"vocabolo_{project_version()}_{arch}.deb")
        names = ("Package", "Version", "Architecture", "Maintainer", "Section", "Priority",
                 "Depends", "Description")
        fields = dict(zip(names, (run(["dpkg-deb", "-f", PACKAGE, name]).stdout.strip()
                                  for name in names)))
        self.assertEqual(fields["Package"], "vocabolo")
        self.assertEqual(fields["Version"], project_version())
        self.assertEqual(fields["Architecture"], arch)
        for name in ("Maintainer", "Section", "Priority", "Description"):
            self.assertNotEqual(fields[name], "", name)
        for library in ("libc6", "libncursesw6", "libstdc++6"):
            self.assertIn(library, fields["Depends"])

    @unittest.skipUnless(tmux_available(), "tmux is not installed")
    def test_started_in_an_empty_folder_it_shows_the_title_and_prints_sorted(self):
        path = self.bin + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")
        tmux = self.start(["env", f"PATH={path}", "vocabolo"])
        tmux.wait_for("E N G L I S H   -   I T A L I A N   -   E N G L I S H")
        for entry in ENTRIES:
            self.add(*entry)
        tmux.wait_for("     2 WORDS")
        tmux.wait_for(MAIN_MENU)
        self.answer("p")
        tmux.wait_for(REPORT_MENU)
        self.answer("s")
        tmux.wait_for("Search in a <F>ield, <A>nywhere or <R>etrieve all records?")
        self.answer("r")
        tmux.wait_for("Do you want your Report in sorted order (Y/N)?")
        self.answer("y")
        tmux.wait_for("What Field do you want to Sort on? (1, 2 or 3):")
        self.answer("1")
        tmux.wait_for("Print in <F>orward or <R>everse order?")
        self.answer("f")
        tmux.wait_for("Do you want to print another copy (Y/N)?")
        printed = printed_header(time.strftime("%m/%d/%y")) + b"".join(
            printed_entry(*ENTRIES[i]) for i in SORTED)
        self.assertEqual(self.read(PRINTER_FILE), printed)
        self.answer("n")
        tmux.wait_for(REPORT_MENU)
        self.answer("d")
        tmux.wait_for(MAIN_MENU)
        self.answer("e")
        self.assertEqual(tmux.wait_for_exit(), 0)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         [PRINTER_FILE, "VOCABOLO.DAT", "VOCABOLO.ISI", "VOCABOLO.MAP",
                          "ZSORTJOB.CMD"])


if __name__ == "__main__":
    unittest.main()
