# Ending the game, by Exit and by the window system, while still, mid-cascade and with help boxes open.
import unittest

import harness
from e2e_case import GameTestCase


def by_exit_key(game):
    game.focus()
    game.keys("ctrl+x")


def by_close_request(game):
    game.request_close()


WAYS = [("Ctrl+X", by_exit_key), ("the window's close request", by_close_request)]


class ExitTests(GameTestCase):
    def test_ending_a_still_game_exits_with_status_0_also_with_help_boxes_open(self):
        for name, end in WAYS:
            for boxes in ([], [0], [0, 1], [1, 0, 1]):
                with self.subTest(f"{name}, help boxes opened: {boxes}"), self.fresh_session() as game:
                    game.new_game()
                    opened = [game.open_help(item) for item in boxes]
                    self.assertEqual(len(set(opened)), len(boxes), "each Help command should open its own box")
                    self.assertEqual(sorted(game.boxes()), sorted(opened))
                    end(game)
                    self.assertEndsCleanly(game)

    def test_ending_during_a_cascade_exits_with_status_0_once_it_is_over(self):
        for name, end in WAYS:
            for boxes in ([], [0, 1]):
                with self.subTest(f"{name}, help boxes opened: {boxes}"):
                    self._end_during_cascade(end, boxes)

    def _end_during_cascade(self, end, boxes):
        # Only a request that arrived while the cascade still ran counts: deal again if not.
        for attempt in range(5):
            with self.fresh_session() as game:
                game.new_game()
                for item in boxes:
                    game.open_help(item)
                game.focus()
                mark = game.drawn()
                game.keys("ctrl+n")
                game.wait_idle(mark, at_least=1, quiet=0, timeout=60)
                end(game)
                asked = game.drawn()
                last = game.watch_until_exit()
                self.assertEndsCleanly(game)
                # A drawing after the request proves the cascade still ran when it came.
                if game.drawn() > asked:
                    self.assertIsNotNone(last, "the board never showed")
                    self.assertSettledBoard(harness.Board(last), "the last picture before the game ended")
                    return
        self.fail("no cascade was still running when the game was asked to end")


if __name__ == "__main__":
    unittest.main()
