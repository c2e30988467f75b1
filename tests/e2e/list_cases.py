#!/usr/bin/env python3
"""Lists the cases of end-to-end test scripts, one line each: the script's
path, a blank, and the case's name as unittest takes it on the command line
(Class.test_name). The build registers each case as a test of its own, so
that one failing case does not hide the others.

    list_cases.py tests/e2e/test_filing.py tests/e2e/test_quiz.py ...
"""

import importlib
import os
import sys
import unittest


def cases(path):
    name = os.path.splitext(os.path.basename(path))[0]
    # The scripts import their helpers from their own folder.
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    module = importlib.import_module(name)
    found = []

    def walk(suite):
        for test in suite:
            if isinstance(test, unittest.TestSuite):
                walk(test)
            else:
                # The id is module.Class.method.
                found.append(test.id().split(".", 1)[1])

    walk(unittest.defaultTestLoader.loadTestsFromModule(module))
    return found


if __name__ == "__main__":
    for script in sys.argv[1:]:
        try:
            found = cases(script)
        except Exception as error:  # the script then runs whole, and fails as a test
            print(f"list_cases.py: {script}: {error}", file=sys.stderr)
            found = []
        for case in found or ["*"]:
            print(script, case)
