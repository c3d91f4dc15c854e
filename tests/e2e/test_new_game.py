# New game as the player sees it: the board it deals, its cascade, and dealing again and again.
import time
import unittest

import harness
from e2e_case import GameTestCase

# Slack for the X server between the game pushing a frame and a grab seeing it.
FRAME_MARGIN_NS = 40_000_000


class NewGameTests(GameTestCase):
    def test_the_board_stays_bare_until_the_first_new_game_even_while_keys_resolve_it(self):
        game = self.session()
        self.assertTrue(game.client_shot().only(harness.BACKGROUND), "the board area before any game")
        mark = game.trace.count()
        # Right and Down move the hidden cursor; x turns and resolves the empty board, which
        # fills it through at least ten passes that must not be drawn; F8 resolves it again.
        game.keys("Right", "Down", "x", "F8")
        deadline = time.monotonic() + harness.IDLE_TIMEOUT
        while game.trace.count() - mark < 11:
            self.assertTrue(game.client_shot().only(harness.BACKGROUND), "something was drawn before New game")
            self.assertLess(time.monotonic(), deadline, "the empty board was not resolved")
            time.sleep(0.02)
        game.wait_idle(mark, at_least=11)
        self.assertTrue(game.client_shot().only(harness.BACKGROUND), "something was drawn before New game")

        board = game.new_game()
        self.assertSettledBoard(board)
        self.assertEqual(board.cursor(), harness.cursor_after(harness.START, ["Right", "Down"]))

    def test_a_new_game_deals_63_bubbles_with_no_line_of_three(self):
        game = self.session()
        first = game.new_game()
        self.assertSettledBoard(first)
        self.assertEqual(first.cursor(), harness.START)

        game.move_cursor(harness.START, (3, 4, True))
        second = game.new_game()
        self.assertSettledBoard(second, "after a second New game")
        self.assertEqual(second.cursor(), (3, 4, True), "New game must leave the cursor where it was")
        self.assertNotEqual(first.colours, second.colours, "New game must deal a new board")

    def test_the_cascade_of_a_new_game_shows_while_it_falls(self):
        for earlier_games, name in [(0, "the first new game"), (1, "a later new game")]:
            with self.subTest(name):
                self._check_cascade_shows(earlier_games)

    def _check_cascade_shows(self, earlier_games):
        # A cascade too short to be caught between two frames proves nothing: deal again.
        for attempt in range(5):
            with self.fresh_session() as game:
                for _ in range(earlier_games):
                    game.new_game()
                if earlier_games == 0:
                    # Ctrl on its own is a key like any other: before the first game it
                    # resolves the empty board, more than a second of passes that draw
                    # nothing. Let that pass first, so the cascade timed is the game's.
                    mark = game.trace.count()
                    game.keys("ctrl")
                    game.wait_idle(mark, at_least=10)
                before = game.stable_client()
                mark = game.trace.count()
                game.keys("ctrl+n")
                samples = []
                last_count, last_change = -1, time.monotonic()
                deadline = last_change + harness.IDLE_TIMEOUT
                while True:
                    self.assertLess(time.monotonic(), deadline, "the cascade did not end")
                    started = time.monotonic_ns()
                    shot = game.client_shot()
                    samples.append((started, shot))
                    count = game.trace.count()
                    if count != last_count:
                        last_count, last_change = count, time.monotonic()
                    elif count > mark and time.monotonic() - last_change > harness.QUIET_SECONDS:
                        break
                    time.sleep(0.01)
                updates = game.trace.since(mark)
                if len(updates) < 5:
                    continue
                # Three frames have been pushed by the third pass: the first must be on the
                # screen by then, however slow the X server is.
                during = [shot for started, shot in samples
                          if updates[2] + FRAME_MARGIN_NS <= started < updates[-1]]
                if not during:
                    continue
                stale = [shot for shot in during if shot == before]
                self.assertEqual(len(stale), 0, f"{len(stale)} of the {len(during)} pictures taken from the third "
                                                f"to the last of {len(updates)} passes still showed the picture "
                                                f"from before")
                return
        self.fail("no cascade lasted long enough to be watched")

    def test_new_game_chosen_again_and_again_deals_a_settled_board(self):
        game = self.session()
        game.new_game()
        game.move_cursor(harness.START, (2, 5, False))
        mark = game.trace.count()
        game.keys(*["ctrl+n"] * 12, delay=0)
        game.wait_idle(mark, at_least=12)
        board = game.board()
        self.assertSettledBoard(board, "after 12 quick New games")
        self.assertEqual(board.cursor(), (2, 5, False))

        game.open_help(0)
        game.focus()
        mark = game.trace.count()
        game.keys(*["ctrl+n"] * 6, delay=0)
        game.wait_idle(mark, at_least=6)
        board = game.board()
        self.assertSettledBoard(board, "after 6 quick New games with the Info box open")
        self.assertEqual(len(game.boxes()), 1, "the Info box should still be open")

        game.keys("ctrl+x")
        self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
