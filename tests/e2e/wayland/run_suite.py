# Runs one module of the Wayland end-to-end tests; when the machine lacks what they need, says
# what to install and exits with the status that ctest counts as skipped.
import sys
import unittest

import wayland_rig

missing = wayland_rig.missing_tools()
if missing:
    print("SKIP: the Wayland end-to-end tests need the Debian packages " + ", ".join(missing))
    sys.exit(wayland_rig.SKIP_STATUS)
program = unittest.main(module=None, argv=[sys.argv[0], "-v", *sys.argv[1:]], exit=False)
sys.exit(0 if program.result.wasSuccessful() else 1)
