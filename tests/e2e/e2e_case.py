# The base of every end-to-end test case: which program to run, and one session per test.
import contextlib
import os
import unittest

import harness
from assertions import GameAssertions


def built_program():
    """The game the tests run, which ctest names in GLINTORB_PROGRAM."""
    program = os.environ.get("GLINTORB_PROGRAM", "")
    if not os.access(program, os.X_OK):
        raise AssertionError(f"GLINTORB_PROGRAM must name the built game, not {program!r}")
    return program


class GameTestCase(GameAssertions, unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.program = built_program()

    def session(self, **options):
        """A fresh X server with a fresh game; both end when the test does, pass or fail.
        The options are those of harness.Session."""
        return harness.Session(self.program, **options).start_for(self)

    @contextlib.contextmanager
    def fresh_session(self, **options):
        """A session that ends with the block, for tests that go through several."""
        with contextlib.closing(self.session(**options)) as session:
            yield session
