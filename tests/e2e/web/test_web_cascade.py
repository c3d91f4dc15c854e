# Keys typed during a cascade on the page, seen in every picture the page presented: none moves
# the cursor while the cascade falls, and then they go in order (every pass on the screen is
# a row of behaviours.py).
import unittest

import grid
import harness
import web_rig
from web_case import WebTestCase

ATTEMPTS = 5


def kept_pictures(game, start):
    count = game.evaluate("__glintorbWatch.pictures.length")
    return [web_rig.logical_shot(web_rig.device_shot(game.evaluate(f"__glintorbWatch.picture({index})")), game.ratio)
            for index in range(start, count)]


class CascadeTests(WebTestCase):
    def test_keys_typed_during_a_cascade_wait_until_it_is_over_then_go_in_order(self):
        keys = ["Right", "Down", "Right", "Down", "Left"]
        expected = [grid.START]
        for key in keys:
            expected.append(grid.MOVES[key](expected[-1]))
        for attempt in range(ATTEMPTS):
            with self.fresh_session() as game:
                game.new_game()
                start = game.evaluate("__glintorbWatch.pictures.length")
                game.evaluate("__glintorbWatch.keep = 400")
                game.keys("ctrl+n", *keys)
                game.wait_idle(at_least=1)
                boards = [harness.Board(shot) for shot in kept_pictures(game, start)]
                # Pictures with gaps in the board show the cascade falling.
                falling = [index for index, board in enumerate(boards) if "empty" in board.colours.values()]
                if len(falling) < 3:
                    continue
                self.assertEqual([boards[index].cursor() for index in falling], [grid.START] * len(falling),
                                 "a key moved the cursor while the cascade fell")
                seen = []
                for board in boards[falling[-1]:]:
                    if board.cursor() is not None and (not seen or seen[-1] != board.cursor()):
                        seen.append(board.cursor())
                # Keys handled in one frame show only the last one's cursor: the pictures
                # follow the expected walk in its order, from its start to its end.
                walk = iter(expected)
                self.assertTrue(all(cursor in walk for cursor in seen),
                                f"the cursor went {seen}, not along {expected}")
                self.assertEqual((seen[0], seen[-1]), (expected[0], expected[-1]),
                                 "the cursor did not go from the start to where the keys lead")
                self.assertSettledBoard(game.board(), "after the keys")
                return
        self.fail(f"no New game in {ATTEMPTS} had a cascade long enough to type into")


if __name__ == "__main__":
    unittest.main()
