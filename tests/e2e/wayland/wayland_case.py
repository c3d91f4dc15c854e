# The base of every Wayland end-to-end test case: the program to run, and desktops and games
# that end with the test, pass or fail.
import contextlib
import os
import unittest

import wayland_rig


class WaylandTestCase(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        missing = wayland_rig.missing_tools()
        if missing:
            raise unittest.SkipTest("needs the Debian packages " + ", ".join(missing))
        cls.program = os.environ.get("GLINTORB_PROGRAM", "")
        if not os.access(cls.program, os.X_OK):
            raise AssertionError(f"GLINTORB_PROGRAM must name the built game, not {cls.program!r}")

    def desktop(self, outputs=((1024, 768, 1),)):
        desktop = wayland_rig.Desktop(outputs)
        desktop.__enter__()
        self.addCleanup(desktop.close)
        return desktop

    def game(self, desktop=None):
        game = wayland_rig.Game(desktop or self.desktop(), self.program)
        game.__enter__()
        self.addCleanup(game.close)
        return game

    @contextlib.contextmanager
    def fresh_game(self, desktop):
        """A game that ends with the block, for tests that go through several."""
        game = self.game(desktop)
        try:
            yield game
        finally:
            game.close()

    def assertSettledBoard(self, board, message=""):
        self.assertEqual(board.problems(), [], f"{message}\n{board.describe()}")

    def assertQuiet(self, game):
        self.assertEqual(game.complaints(), [], "the game wrote on stderr")
