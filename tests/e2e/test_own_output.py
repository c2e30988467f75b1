"""No program writes into its own dictionary through a descriptor it was
handed: the built programs, each started with standard output or standard
error leading into a file of the dictionary it works on (appended to as
`>> VOCABOLO.DAT` does, opened both ways as `1<> VOCABOLO.ISI` does, or
reached through a link), is refused before it reads or writes anything:
exit status 2, the file as it was, and the refusal said on the other
stream, naming the file.
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vocabolo_e2e import CHECKER, DATA_FILES, EXPORTER, IMPORTER, PROGRAM  # noqa: E402


# (program and arguments, the stream, how it is opened, the file it leads to)
CASES = [
    ([EXPORTER], "stdout", "ab", "VOCABOLO.DAT"),
    ([EXPORTER], "stdout", "r+b", "VOCABOLO.ISI"),
    ([EXPORTER, "--format=csv"], "stderr", "ab", "VOCABOLO.MAP"),
    ([IMPORTER, "list.tsv"], "stdout", "ab", "VOCABOLO.DAT"),
    ([IMPORTER, "--dry-run", "list.tsv"], "stderr", "r+b", "VOCABOLO.ISI"),
    ([CHECKER], "stdout", "ab", "VOCABOLO.ISI"),
    ([CHECKER], "stderr", "ab", "link-to-map"),
    ([PROGRAM], "stderr", "ab", "VOCABOLO.DAT"),
    ([PROGRAM], "stdout", "r+b", "VOCABOLO.JNL"),
]


@unittest.skipUnless(all(os.access(p, os.X_OK) for p in (PROGRAM, CHECKER, IMPORTER, EXPORTER)),
                     "the programs are not built")
class OwnOutputTest(unittest.TestCase):
    def setUp(self):
        workdir = tempfile.TemporaryDirectory(prefix="vocabolo-output-")
        self.addCleanup(workdir.cleanup)
        self.dir = workdir.name
        with open(os.path.join(self.dir, "list.tsv"), "w") as out:
            out.write("cat\tgatto\ndog\tcane\n")
        made = subprocess.run([IMPORTER, "list.tsv"], cwd=self.dir, capture_output=True,
                              text=True, timeout=60)
        self.assertEqual(made.returncode, 0, made.stderr)
        os.symlink("VOCABOLO.MAP", os.path.join(self.dir, "link-to-map"))

    def files(self):
        names = DATA_FILES + ("VOCABOLO.JNL",)
        return {name: open(os.path.join(self.dir, name), "rb").read()
                for name in names if os.path.exists(os.path.join(self.dir, name))}

    def test_output_into_the_dictionary_is_refused_before_anything_is_done(self):
        for command, stream, mode, target in CASES:
            what = f"{os.path.basename(command[0])} {stream} into {target}"
            with self.subTest(what):
                # A journal left by a stopped change, for the case that leads there.
                journal = os.path.join(self.dir, "VOCABOLO.JNL")
                if target == "VOCABOLO.JNL":
                    with open(journal, "wb") as out:
                        out.write(b"not whole")
                before = self.files()
                with open(os.path.join(self.dir, target), mode) as into:
                    other = subprocess.PIPE
                    streams = {"stdout": into, "stderr": other} if stream == "stdout" else \
                        {"stdout": other, "stderr": into}
                    result = subprocess.run(command, cwd=self.dir, stdin=subprocess.DEVNULL,
                                            timeout=60, **streams)
                said = (result.stderr if stream == "stdout" else result.stdout).decode()
                self.assertEqual(result.returncode, 2, said)
                self.assertEqual(self.files(), before, "nothing was written")
                name = "VOCABOLO.MAP" if target == "link-to-map" else target
                standard = "standard output" if stream == "stdout" else "standard error"
                self.assertEqual(said, f"{os.path.basename(command[0])}: {standard} leads into "
                                 f"{name} of the dictionary in {os.path.realpath(self.dir)}; "
                                 "send it elsewhere\n")
                if os.path.exists(journal):
                    os.remove(journal)

    def test_output_elsewhere_goes_on(self):
        with open(os.path.join(self.dir, "words.tsv"), "wb") as into:
            result = subprocess.run([EXPORTER], cwd=self.dir, stdout=into, timeout=60)
        self.assertEqual(result.returncode, 0)
        with open(os.path.join(self.dir, "words.tsv")) as written:
            self.assertEqual([row.rstrip("\t") for row in written.read().splitlines()[1:]],
                             ["cat\tgatto", "dog\tcane"])


if __name__ == "__main__":
    unittest.main()
