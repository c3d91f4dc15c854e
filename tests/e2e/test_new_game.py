# New game as the player sees it: nothing drawn before the first, and dealing again and again
# (the board a new game deals and its cascade on the screen are rows of behaviours.py).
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
