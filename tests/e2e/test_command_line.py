"""The command line of every program in bin/ of the build, whichever they
are, as one table: --help prints the usage on standard output, --version the
program's name and the project's version, both with status 0; any other
argument prints the usage on standard error with status 2. None of them
touches the terminal or any file: each runs with no terminal in an empty
folder, which stays empty, and writes nothing but its answer.
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vocabolo_e2e import BUILD, programs_in, project_version  # noqa: E402

PROGRAMS = programs_in(os.path.join(BUILD, "bin"))


def usage_of(name):
    return f"Usage: {name} "


# argument, status, what standard output must be, what standard error must be
CASES = (
    ("--help", 0, lambda name, out: out.startswith(usage_of(name)) and out.endswith("\n"),
     lambda name, err: err == ""),
    ("--version", 0, lambda name, out: out == f"{name} {project_version()}\n",
     lambda name, err: err == ""),
    ("--no-such-option", 2, lambda name, out: out == "",
     lambda name, err: err.startswith(f"{name}: ") and usage_of(name) in err),
)


@unittest.skipUnless(PROGRAMS, "no programs under VOCABOLO_BUILD_DIR/bin")
class CommandLineTest(unittest.TestCase):
    def test_every_program_answers_help_and_version_and_refuses_the_rest(self):
        self.assertIn("vocabolo", PROGRAMS)
        self.assertIn("vocabolo-check", PROGRAMS)
        for name in PROGRAMS:
            for argument, status, output_is, errors_are in CASES:
                with self.subTest(program=name, argument=argument), \
                        tempfile.TemporaryDirectory(prefix="vocabolo-options-") as folder:
                    done = subprocess.run([os.path.join(BUILD, "bin", name), argument],
                                          cwd=folder, stdin=subprocess.DEVNULL,
                                          capture_output=True, text=True, timeout=30)
                    self.assertEqual(done.returncode, status, done.stderr)
                    self.assertTrue(output_is(name, done.stdout), done.stdout)
                    self.assertTrue(errors_are(name, done.stderr), done.stderr)
                    self.assertNotIn("\x1b", done.stdout + done.stderr, "nothing for a terminal")
                    self.assertEqual(os.listdir(folder), [], "no file made")


if __name__ == "__main__":
    unittest.main()
