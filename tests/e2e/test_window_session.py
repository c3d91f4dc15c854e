# One whole session in a real window that must end clean: the sanitizer build runs it too, so
# that leaks and memory errors of a real X11 session show up as a failure.
import unittest

import grid
from e2e_case import GameTestCase

KEYS = ["Right", "Down", "Right", "Up", "Left", "F8", "a"]


class WindowSessionTests(GameTestCase):
    def test_a_session_with_keys_a_cascade_and_a_help_box_ends_clean(self):
        game = self.session()
        game.new_game()
        game.keys(*KEYS)
        here = grid.cursor_after(grid.START, KEYS)
        board = game.board()
        self.assertEqual(board.cursor(), here)

        # A turn that completes a line, so a cascade runs; deal again until a board has one.
        for attempt in range(10):
            spot = grid.turn_spot(board.colours, here, False, True, completes_line=True)
            if spot is not None:
                break
            board = game.new_game()
        else:
            self.fail("no board offered a turn that completes a line")
        game.move_cursor(here, spot)
        mark = game.drawn()
        game.keys("x")
        game.wait_idle(mark, at_least=2)
        self.assertSettledBoard(game.board(), "after a turn that completed a line")

        game.dismiss(game.open_help(0))
        game.focus()
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
