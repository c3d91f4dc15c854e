# The base of every browser test case: the page folder to serve, the device pixel ratio to
# run at, and one page per test. Mixed in before the Linux tests' GameTestCase, it makes
# their tests run on the page unchanged: the same table of behaviours for every back end.
import contextlib
import os
import unittest

import web_rig


def page_folder():
    return os.environ.get("GLINTORB_WEB_PAGE", "")


def run_ratio():
    """The ratio this run is at (GLINTORB_WEB_RATIO), 1 when none is given."""
    return float(os.environ.get("GLINTORB_WEB_RATIO", "1"))


class WebCase:
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        missing = web_rig.missing_tools()
        if missing:
            raise unittest.SkipTest("needs " + ", ".join(missing))
        if not os.path.isfile(os.path.join(page_folder(), "index.html")):
            raise AssertionError(f"GLINTORB_WEB_PAGE must name the built page's folder, not {page_folder()!r}")

    def session(self, ratio=None, **options):
        """A fresh browser on a fresh page; it ends when the test does, pass or fail."""
        return web_rig.WebGame(page_folder(), ratio=ratio or run_ratio(), **options).start_for(self)

    @contextlib.contextmanager
    def fresh_session(self, **options):
        with contextlib.closing(self.session(**options)) as game:
            yield game

    def assertSettledBoard(self, board, message=""):
        self.assertEqual(board.problems(), [], f"{message}\n{board.describe()}")

    def assertEndsCleanly(self, game, timeout=web_rig.harness.IDLE_TIMEOUT):
        """The page shows that the game has ended, and said nothing in its console."""
        self.assertEqual(game.wait_exit(timeout), 0, "the ended panel")
        self.assertEqual(game.printed_lines(), [], "the page wrote warnings or errors to its console")


class WebTestCase(WebCase, unittest.TestCase):
    pass
