# Runs one of the X end-to-end suites (a test module, or a test script and its arguments) when
# the programs its rig runs are on PATH; else says which are missing and exits with the
# status that ctest counts as skipped. CMake looked for them when the build was configured,
# but the rig runs them from PATH, on whatever machine the tests run on.
import runpy
import shutil
import sys
import unittest

SKIP_STATUS = 77
# The rig's programs (harness.py), by the Debian package that brings each.
RIG_PROGRAMS = (("Xvfb", "xvfb"), ("xdotool", "xdotool"))

missing = [f"{program} (Debian package {package})" for program, package in RIG_PROGRAMS
           if shutil.which(program) is None]
if missing:
    print("SKIP: end-to-end test not run: not found on PATH: " + ", ".join(missing))
    sys.exit(SKIP_STATUS)
arguments = sys.argv[1:]
if arguments[0].endswith(".py"):
    sys.argv = arguments
    runpy.run_path(arguments[0], run_name="__main__")
else:
    program = unittest.main(module=None, argv=[sys.argv[0], "-v", *arguments], exit=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)
