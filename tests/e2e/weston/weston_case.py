# The base of every weston end-to-end test case: the program to run, and desktops and games
# that end with the test, pass or fail.
import os
import unittest

import weston_rig


class WestonTestCase(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        missing = weston_rig.missing_tools()
        if missing:
            raise unittest.SkipTest("needs the Debian packages " + ", ".join(missing))
        cls.program = os.environ.get("GLINTORB_PROGRAM", "")
        if not os.access(cls.program, os.X_OK):
            raise AssertionError(f"GLINTORB_PROGRAM must name the built game, not {cls.program!r}")

    def desktop(self):
        desktop = weston_rig.Desktop()
        desktop.__enter__()
        self.addCleanup(desktop.close)
        return desktop

    def game(self, desktop=None):
        """The game on a desktop of its own (or the one given), its window dragged to the
        top-left part of the screen, where the boxes leave it alone."""
        game = weston_rig.Game(desktop or self.desktop(), self.program)
        game.__enter__()
        self.addCleanup(game.close)
        game.move_to(game.con_id, 40, 40)
        return game

    def assertQuiet(self, game):
        self.assertEqual(game.complaints(), [], "the game wrote on stderr")
