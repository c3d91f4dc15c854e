# The base of every end-to-end test case: which program to run, and one session per test.
import contextlib
import os
import unittest

import grid
import harness


def built_program():
    """The game the tests run, which ctest names in GLINTORB_PROGRAM."""
    program = os.environ.get("GLINTORB_PROGRAM", "")
    if not os.access(program, os.X_OK):
        raise AssertionError(f"GLINTORB_PROGRAM must name the built game, not {program!r}")
    return program


def check_turns(test, game, board, here, turns):
    """Each (key, clockwise, cursor pointing up) of `turns` in turn, where the turn forms no
    line: the key turns the three bubbles that way and leaves the cursor where it is. Each is
    a subtest of `test`. Returns the board and the cursor's place after the last."""
    for key, clockwise, up in turns:
        with test.subTest(f"{key} pointing {'up' if up else 'down'}"):
            spot = grid.turn_spot(board.colours, here, up, clockwise, completes_line=False)
            test.assertIsNotNone(spot, "no place on this board for a turn that forms no line")
            game.move_cursor(here, spot)
            here = spot
            mark = game.drawn()
            game.keys(key)
            game.wait_idle(mark, at_least=1)
            after = game.board()
            test.assertEqual(after.cursor(), spot, "a turn must not move the cursor")
            test.assertEqual(after.colours, grid.turned(board.colours, spot, clockwise),
                             f"before:\n{board.describe()}\nafter:\n{after.describe()}")
            board = after
    return board, here


class GameTestCase(unittest.TestCase):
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

    def assertSettledBoard(self, board, message=""):
        problems = board.problems()
        self.assertEqual(problems, [], f"{message}\n{board.describe()}")

    def assertEndsCleanly(self, session, timeout=harness.IDLE_TIMEOUT):
        self.assertEqual(session.wait_exit(timeout), 0, "exit status")
        self.assertEqual(session.printed_lines(), [], "the game printed something on its standard error")
