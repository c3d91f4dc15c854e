# The cursor walked to every position, each step checked on the screen against the board's
# geometry (the arrow keys at the edges and the turns are rows of behaviours.py).
import unittest

import grid
import harness
from e2e_case import GameTestCase


class CursorTests(GameTestCase):
    def test_the_cursor_reaches_every_position_drawn_where_the_rules_put_it(self):
        game = self.session()
        board = game.new_game()
        here = grid.START
        order = sorted(grid.valid_cursors(), key=lambda c: (c[1], grid.centroid(c)[0]))
        for goal in order + [grid.START]:
            for key in grid.path_to(here, goal):
                expected = grid.MOVES[key](here)
                game.keys(key)
                game.poll(lambda shot: harness.Board(shot).cursor() == expected,
                          what=f"the cursor at {expected} after {key} from {here}")
                here = expected
        self.assertEqual(game.board().colours, board.colours, "moving the cursor changed the bubbles")


if __name__ == "__main__":
    unittest.main()
