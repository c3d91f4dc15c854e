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


def end_during_cascade(test, end, before_cascade=lambda game: None):
    """Deals, starts a cascade with Ctrl+N and ends the game by end(game) while it runs; the
    game must end cleanly, its last picture a settled board. Only a request that arrived while
    the cascade still ran counts: deals again if not. For the test cases of every back end."""
    for attempt in range(5):
        with test.fresh_session() as game:
            game.new_game()
            before_cascade(game)
            mark = game.drawn()
            game.keys("ctrl+n")
            game.wait_idle(mark, at_least=1, quiet=0, timeout=60)
            end(game)
            asked = game.drawn()
            last = game.watch_until_exit()
            test.assertEndsCleanly(game)
            # A drawing after the request proves the cascade still ran when it came.
            if game.drawn() > asked:
                test.assertIsNotNone(last, "the board never showed")
                test.assertSettledBoard(harness.Board(last), "the last picture before the game ended")
                return
    test.fail("no cascade was still running when the game was asked to end")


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
                def open_boxes(game):
                    for item in boxes:
                        game.open_help(item)
                    game.focus()

                with self.subTest(f"{name}, help boxes opened: {boxes}"):
                    end_during_cascade(self, end, before_cascade=open_boxes)


if __name__ == "__main__":
    unittest.main()
