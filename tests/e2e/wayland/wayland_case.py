# The base of every Wayland end-to-end test case: the program to run, and desktops and games
# that end with the test, pass or fail.
import contextlib
import unittest

import e2e_case
import wayland_rig
from assertions import GameAssertions


class WaylandTestCase(GameAssertions, unittest.TestCase):
    maxDiff = None
    # The Debian packages the rig lacks; a rig over another compositor names its own.
    missing_tools = staticmethod(wayland_rig.missing_tools)

    @classmethod
    def setUpClass(cls):
        missing = cls.missing_tools()
        if missing:
            raise unittest.SkipTest("needs the Debian packages " + ", ".join(missing))
        cls.program = e2e_case.built_program()

    def desktop(self, outputs=((1024, 768, 1),)):
        return wayland_rig.Desktop(outputs).start_for(self)

    def game(self, desktop=None, environment=None):
        return wayland_rig.Game(desktop or self.desktop(), self.program, environment).start_for(self)

    @contextlib.contextmanager
    def fresh_game(self, desktop, environment=None):
        """A game that ends with the block, for tests that go through several."""
        with contextlib.closing(self.game(desktop, environment)) as game:
            yield game
