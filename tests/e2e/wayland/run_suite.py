# Runs one module of the Wayland end-to-end tests, on sway or, given "--rig weston_rig"
# first, on weston; when the machine lacks what they need, says what to install and exits
# with the status that ctest counts as skipped.
import importlib
import sys
import unittest

import wayland_rig

arguments = sys.argv[1:]
rig = wayland_rig
if arguments[:1] == ["--rig"]:
    rig = importlib.import_module(arguments[1])
    arguments = arguments[2:]
missing = rig.missing_tools()
if missing:
    print("SKIP: the Wayland end-to-end tests need the Debian packages " + ", ".join(missing))
    sys.exit(wayland_rig.SKIP_STATUS)
program = unittest.main(module=None, argv=[sys.argv[0], "-v", *arguments], exit=False)
sys.exit(0 if program.result.wasSuccessful() else 1)
