# New game as the player sees it: the board it deals, its cascade, and dealing again and again.
import time
import unittest

import grid
import harness
from e2e_case import GameTestCase


class NewGameTests(GameTestCase):
    def test_the_board_stays_bare_until_the_first_new_game_even_while_keys_resolve_it(self):
        game = self.session()
        self.assertTrue(game.client_shot().only(harness.BACKGROUND), "the board area before any game")
        mark = game.drawn()
        # Right and Down move the hidden cursor; x turns and resolves the empty board, which
        # fills it through more than a second of passes that must not be drawn; F8 resolves it again.
        game.keys("Right", "Down", "x", "F8")

        def still_bare(shot):
            self.assertTrue(shot.only(harness.BACKGROUND), "something was drawn before New game")

        drawn = game.keys_handled(while_waiting=still_bare)
        self.assertEqual(drawn - mark, 0, "the game drew on the board before New game")
        self.assertTrue(game.client_shot().only(harness.BACKGROUND), "something was drawn before New game")

        board = game.new_game()
        self.assertSettledBoard(board)
        self.assertEqual(board.cursor(), grid.cursor_after(grid.START, ["Right", "Down"]))

    def test_a_new_game_deals_63_bubbles_with_no_line_of_three(self):
        game = self.session()
        first = game.new_game()
        self.assertSettledBoard(first)
        self.assertEqual(first.cursor(), grid.START)

        game.move_cursor(grid.START, (3, 4, True))
        second = game.new_game()
        self.assertSettledBoard(second, "after a second New game")
        self.assertEqual(second.cursor(), (3, 4, True), "New game must leave the cursor where it was")
        self.assertNotEqual(first.colours, second.colours, "New game must deal a new board")

    def test_the_cascade_of_a_new_game_shows_while_it_falls(self):
        for earlier_games, name in [(0, "the first new game"), (1, "a later new game")]:
            with self.subTest(name):
                self._check_cascade_shows(earlier_games)

    def _check_cascade_shows(self, earlier_games):
        # A cascade too short to be caught between two drawings proves nothing: deal again.
        for attempt in range(5):
            with self.fresh_session() as game:
                for _ in range(earlier_games):
                    game.new_game()
                # Ctrl on its own is a key like any other, with a resolution of its own that
                # redraws the board as it was: let it pass before N deals.
                game.xdotool("keydown", "ctrl")
                game.wait_idle()
                before = game.stable_client()
                mark = game.drawn()
                game.xdotool("key", "n")
                samples = []
                last_count, last_change = -1, time.monotonic()
                deadline = last_change + harness.IDLE_TIMEOUT
                while True:
                    self.assertLess(time.monotonic(), deadline, "the cascade did not end")
                    count = game.drawn()
                    samples.append((count - mark, game.client_shot()))
                    if count != last_count:
                        last_count, last_change = count, time.monotonic()
                    elif count > mark and time.monotonic() - last_change > harness.QUIET_SECONDS:
                        break
                    time.sleep(0.01)
                game.xdotool("keyup", "ctrl")
                drawings = game.drawn() - mark
                if drawings < 5:
                    continue
                # Every picture grabbed once the first drawing had reached the screen, and before
                # the last, shows the cascade, never the board from before.
                during = [shot for seen, shot in samples if 1 <= seen < drawings]
                if not during:
                    continue
                stale = [shot for shot in during if shot == before]
                self.assertEqual(len(stale), 0, f"{len(stale)} of the {len(during)} pictures taken from the first "
                                                f"to the last of {drawings} drawings still showed the picture "
                                                f"from before")
                return
        self.fail("no cascade lasted long enough to be watched")

    def test_new_game_chosen_again_and_again_deals_a_settled_board(self):
        game = self.session()
        game.new_game()
        game.move_cursor(grid.START, (2, 5, False))
        mark = game.drawn()
        game.keys(*["ctrl+n"] * 12, delay=0)
        game.wait_idle(mark, at_least=12)
        board = game.board()
        self.assertSettledBoard(board, "after 12 quick New games")
        self.assertEqual(board.cursor(), (2, 5, False))

        game.open_help(0)
        game.focus()
        mark = game.drawn()
        game.keys(*["ctrl+n"] * 6, delay=0)
        game.wait_idle(mark, at_least=6)
        board = game.board()
        self.assertSettledBoard(board, "after 6 quick New games with the Info box open")
        self.assertEqual(len(game.boxes()), 1, "the Info box should still be open")

        game.keys("ctrl+x")
        self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
