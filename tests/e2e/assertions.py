# The assertions every end-to-end test case shares, on any driver (see driver.py): a settled
# board, and a game that ends cleanly.
from watched import IDLE_TIMEOUT


class GameAssertions:
    """Mixed into a unittest.TestCase."""

    def assertSettledBoard(self, board, message=""):
        self.assertEqual(board.problems(), [], f"{message}\n{board.describe()}")

    def assertEndsCleanly(self, game, timeout=IDLE_TIMEOUT):
        """Exit status 0 (the page: its ended panel), and nothing printed."""
        self.assertEqual(game.wait_exit(timeout), 0, "exit status")
        self.assertEqual(game.printed_lines(), [], "the game printed something on its standard error")

    def assertQuiet(self, game):
        self.assertEqual(game.printed_lines(), [], "the game printed something on its standard error")
