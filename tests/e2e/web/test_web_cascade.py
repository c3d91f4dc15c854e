# Cascades on the page, counted from outside the wasm: every pass's picture reaches the
# screen, and keys typed meanwhile wait until the cascade is over, then go in order.
import unittest

import grid
import harness
import web_rig
from web_case import WebTestCase

# A pass ends with a 100 ms pause: drawings further apart than this belong to two passes.
PASS_GAP_MS = 50
ATTEMPTS = 5


def passes(draws):
    """The drawings grouped into passes: runs with no pause between them."""
    grouped = []
    for draw in draws:
        if grouped and draw["time"] - grouped[-1][-1]["time"] < PASS_GAP_MS:
            grouped[-1].append(draw)
        else:
            grouped.append([draw])
    return grouped


def kept_pictures(game, start):
    count = game.evaluate("__glintorbWatch.pictures.length")
    return [web_rig.logical_shot(web_rig.device_shot(game.evaluate(f"__glintorbWatch.picture({index})")), game.ratio)
            for index in range(start, count)]


class CascadeTests(WebTestCase):
    def test_every_pass_of_a_new_games_cascade_reaches_the_screen(self):
        # A cascade of few passes proves little: deal again.
        for attempt in range(ATTEMPTS):
            with self.fresh_session() as game:
                game.new_game()
                first_draw, first_frame = game.draw_count(), game.drawn()
                game.keys("ctrl+n")
                game.wait_idle(first_frame, at_least=1)
                found = passes(game.draw_times(first_draw))
                frames = game.presented(first_frame)
                if len(found) < 6:
                    continue
                self.assertGreaterEqual(len(frames), len(found), "fewer frames presented than passes drawn")
                unseen = []
                for index, drawn in enumerate(found):
                    last = drawn[-1]
                    until = found[index + 1][0]["time"] if index + 1 < len(found) else float("inf")
                    if not any(last["time"] <= frame["time"] < until and frame["hash"] == last["hash"]
                               for frame in frames):
                        unseen.append(index)
                self.assertEqual(unseen, [], f"of {len(found)} passes, these never reached the screen")
                return
        self.fail(f"no New game in {ATTEMPTS} had a cascade of six passes or more")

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
