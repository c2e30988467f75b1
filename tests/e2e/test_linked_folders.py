"""Two folders of links to one set of files share one journal: the built
programs, an import killed by signal.

Folders A and B hold symbolic links to the three files of a dictionary in
a third folder. An import in A is killed with SIGKILL at a spread of
moments after its journal appears, beside the files it changes. After each
kill, with no step by hand, B sees what A sees: vocabolo-check in B finds the
dictionary whole, an export from either folder gives the old entries or the
old and every new one, the same from both, and an import from B finishes
what A's left and adds its own, after which A goes on as well. A folder
whose files have other names (hard links), which no one journal could be
found from, is not changed: a writer refuses it.
"""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from killed_import_e2e import (  # noqa: E402
    CHANGE_FRACTIONS, JOURNAL, OLD, KilledImportFixture, run)
from vocabolo_e2e import CHECKER, DATA_FILES, EXPORTER, IMPORTER, PROGRAM  # noqa: E402


@unittest.skipUnless(all(os.access(p, os.X_OK) for p in (PROGRAM, CHECKER, IMPORTER, EXPORTER)),
                     "the programs are not built")
class LinkedFoldersTest(KilledImportFixture):
    NEW = [f"word{n:04d}\tparola{n:04d}\tsuono\tan English phrase {n}" for n in range(4000)]

    def setUp(self):
        super().setUp()
        self.real = os.path.join(self.work, "real")
        self.folders = [os.path.join(self.work, name) for name in ("A", "B")]
        self.journal = os.path.join(self.real, JOURNAL)

    def fresh(self):
        """The pristine dictionary in `real`, and A and B of links to it."""
        for folder in [self.real] + self.folders:
            shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(self.pristine, self.real)
        for folder in self.folders:
            os.mkdir(folder)
            for name in DATA_FILES:
                os.symlink(os.path.join("..", "real", name), os.path.join(folder, name))

    def exported(self, folder):
        result = run(EXPORTER, "--order=file", cwd=folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        return [row.split("\t")[0] for row in result.stdout.splitlines()[1:]]

    def start_in_a(self):
        self.fresh()
        return self.start_import(self.folders[0])

    def killed_import(self, delay):
        """The import in A, killed `delay` seconds after its journal appears."""
        self.kill(self.start_in_a(), delay, lambda: os.path.exists(self.journal))
        return os.path.exists(self.journal)

    def test_a_kill_in_one_folder_is_finished_from_the_other(self):
        a, b = self.folders
        change = self.timed_imports(self.start_in_a, self.journal)[1]
        journals_left = 0
        for fraction in CHANGE_FRACTIONS:
            delay = fraction * change
            what = f"killed {delay * 1000:.2f} ms after the journal appeared ({fraction:.0%})"
            with self.subTest(what):
                journals_left += self.killed_import(delay)
                self.assertEqual(sorted(os.listdir(a)), sorted(DATA_FILES), what)
                checked = run(CHECKER, cwd=b)
                self.assertEqual(checked.returncode, 0, what + "\n" + checked.stdout)
                rows = self.exported(b)
                self.assertIn(len(rows), (len(OLD), len(OLD) + len(self.NEW)), what)
                self.assertEqual(self.exported(a), rows, what + ": A sees what B sees")

                added = run(IMPORTER, self.list_file("one.tsv"), cwd=b)
                self.assertEqual(added.returncode, 0, what + "\n" + added.stderr)
                self.assertFalse(os.path.exists(self.journal), what)
                self.assertEqual(self.exported(a), rows + ["zebra"], what)
                again = run(IMPORTER, self.list_file("one.tsv"), cwd=a)
                self.assertEqual(again.returncode, 0, what + "\n" + again.stderr)
                self.assertEqual(self.exported(b), rows + ["zebra", "zebra"], what)
        self.assertGreater(journals_left, 0, "no kill came while the import changed the files")

    def test_a_journal_left_beside_the_links_is_still_finished(self):
        # As an earlier version left it: in A, beside its links.
        self.fresh()
        a, b = self.folders
        self.kill(self.start_import(self.real), 0, lambda: os.path.exists(self.journal))
        if not os.path.exists(self.journal):
            self.skipTest("the import ended before it could be killed")
        os.rename(self.journal, os.path.join(a, JOURNAL))
        added = run(IMPORTER, self.list_file("one.tsv"), cwd=a)
        self.assertEqual(added.returncode, 0, added.stderr)
        self.assertFalse(os.path.exists(os.path.join(a, JOURNAL)))
        self.assertEqual(self.exported(b)[-1], "zebra")
        self.assertIn(len(self.exported(b)), (len(OLD) + 1, len(OLD) + len(self.NEW) + 1))
        checked = run(CHECKER, cwd=b)
        self.assertEqual(checked.returncode, 0, checked.stdout)

    def test_files_with_other_names_are_not_changed(self):
        self.fresh()
        hard = os.path.join(self.work, "C")
        os.mkdir(hard)
        for name in DATA_FILES:
            os.link(os.path.join(self.real, name), os.path.join(hard, name))
        refused = run(IMPORTER, self.list_file("one.tsv"), cwd=hard)
        self.assertEqual(refused.returncode, 1)
        self.assertEqual(refused.stderr,
                         "vocabolo-import: VOCABOLO.DAT has 2 names (hard links), and a change "
                         "stopped under one would not be found from a folder that holds another: "
                         "give the file one name, and other folders symbolic links to it; "
                         "nothing was added.\n")
        screen = run(PROGRAM, cwd=hard)
        self.assertEqual(screen.returncode, 66)
        self.assertEqual(screen.stdout, "", "nothing was drawn")
        self.assertIn("VOCABOLO.DAT has 2 names (hard links)", screen.stderr)
        # Reading them is no change.
        self.assertEqual(len(self.exported(hard)), len(OLD))
        self.assertEqual(run(CHECKER, cwd=hard).returncode, 0)


if __name__ == "__main__":
    unittest.main()
