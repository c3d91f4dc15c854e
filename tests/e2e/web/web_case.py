# The base of every browser test case: the page folder to serve, the device pixel ratio to
# run at, and one page per test. Mixed in before the Linux tests' GameTestCase, it makes
# their tests run on the page unchanged: the same table of behaviours for every back end.
import contextlib
import os
import unittest

import web_rig
from assertions import GameAssertions


def page_folder():
    return os.environ.get("GLINTORB_WEB_PAGE", "")


def run_ratio():
    """The ratio this run is at (GLINTORB_WEB_RATIO), 1 when none is given."""
    return float(os.environ.get("GLINTORB_WEB_RATIO", "1"))


class WebCase(GameAssertions):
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


class WebTestCase(WebCase, unittest.TestCase):
    pass
