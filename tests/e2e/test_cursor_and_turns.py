# The cursor keys and the two turns, checked on the screen against the board's geometry.
import random
import unittest

import grid
import harness
from e2e_case import GameTestCase, check_turns


class CursorTests(GameTestCase):
    def test_arrow_keys_step_to_the_neighbouring_triangle_and_stop_at_the_edges(self):
        cases = [
            # from, key, to
            (grid.START, "Left", grid.START),
            (grid.START, "Up", grid.START),
            (grid.START, "Right", (1, 0, True)),
            (grid.START, "Down", (0, 1, True)),
            ((5, 1, False), "Right", (5, 1, False)),
            ((6, 0, True), "Right", (6, 0, True)),
            ((0, 1, False), "Left", (0, 1, True)),
            ((0, 1, True), "Left", (0, 1, True)),
            ((2, 7, False), "Down", (2, 7, False)),
            ((3, 7, True), "Down", (3, 7, True)),
            ((4, 0, True), "Up", (4, 0, True)),
            ((3, 4, False), "Up", (3, 3, True)),
            ((3, 4, True), "Down", (2, 5, False)),
            # Shift or Ctrl held with an arrow: the plain arrow.
            ((2, 2, False), "shift+Right", (3, 2, True)),
            ((2, 2, False), "ctrl+Down", (2, 3, True)),
        ]
        game = self.session()
        board = game.new_game()
        here = grid.START
        for start, key, expected in cases:
            with self.subTest(f"{key} from {start}"):
                game.move_cursor(here, start)
                game.keys(key)
                after = game.board()
                here = after.cursor()
                self.assertEqual(here, expected)
                self.assertEqual(after.colours, board.colours, "a cursor key changed the bubbles")
            if here is None:
                self.fail("the cursor can no longer be found:\n" + after.describe())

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

    def test_a_flood_of_keys_typed_during_a_cascade_is_handled_in_order(self):
        keys = flood(random.Random(20240611), 500)
        final = grid.cursor_after(grid.START, keys)
        arrows = [index for index, key in enumerate(keys) if key in grid.MOVES]
        # The walk keeps off the edges, where a lost or doubled arrow could go unseen.
        for index in arrows:
            self.assertNotEqual(grid.cursor_after(grid.START, keys[:index] + keys[index + 1:]), final)
            self.assertNotEqual(grid.cursor_after(grid.START, keys[:index + 1] + keys[index:]), final)
        turns = len(keys) - len(arrows)
        game = self.session()
        game.new_game()
        mark = game.drawn()
        # New game's cascade is running while the keys arrive.
        game.keys("ctrl+n", *keys, delay=0)
        game.wait_idle(mark, at_least=turns + 1)
        board = game.board()
        self.assertSettledBoard(board, "after the flood")
        self.assertEqual(board.cursor(), final, "the cursor is not where the keys in their order lead")


def flood(rng, count):
    """Arrows and turns at random: first to the middle, then a walk that stays inside it."""
    inside = lambda cursor: 1 <= cursor[0] <= 4 and 2 <= cursor[1] <= 5
    keys = grid.path_to(grid.START, (2, 3, False))
    here = grid.cursor_after(grid.START, keys)
    while len(keys) < count:
        if rng.random() < 1 / 8:
            keys.append(rng.choice(["x", "y", "space"]))
            continue
        key = rng.choice([key for key, move in grid.MOVES.items() if move(here) != here and inside(move(here))])
        keys.append(key)
        here = grid.MOVES[key](here)
    return keys


class TurnTests(GameTestCase):
    def test_a_turn_moves_the_three_bubbles_around_the_triangle(self):
        cases = [
            # key, clockwise, cursor pointing up
            ("x", True, False),
            ("x", True, True),
            ("y", False, False),
            ("y", False, True),
            ("space", False, False),
            ("space", False, True),
            ("shift+x", True, True),
            ("ctrl+y", False, False),
            ("shift+space", False, True),
        ]
        game = self.session()
        check_turns(self, game, game.new_game(), grid.START, cases)

    def test_a_turn_that_completes_a_line_clears_it_and_settles_the_board(self):
        game = self.session()
        for attempt in range(10):
            board = game.new_game()
            here = board.cursor()
            spot = grid.turn_spot(board.colours, here, False, True, completes_line=True)
            if spot is None:
                spot = grid.turn_spot(board.colours, here, True, True, completes_line=True)
            if spot is not None:
                break
        else:
            self.fail("no board offered a turn that completes a line")
        game.move_cursor(here, spot)
        mark = game.drawn()
        game.keys("x")
        # Removing a line takes a falling pass and a pass that finds nothing more.
        game.wait_idle(mark, at_least=2)
        after = game.board()
        self.assertSettledBoard(after, "after a turn that completed a line")
        self.assertEqual(after.cursor(), spot)


if __name__ == "__main__":
    unittest.main()
