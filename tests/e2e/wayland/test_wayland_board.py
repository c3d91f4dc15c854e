# The board on Wayland: a new game, every cascade pass on the screen, keys typed during a
# cascade, and keys taken while a help box is open.
import time
import unittest

import grid
from harness import Board
from wayland_case import WaylandTestCase
from wayland_rig import new_game_passes_that_change, picture_changes

# Ends elsewhere when typed in another order: the cursor shows whether order was kept.
KEYS_DURING_CASCADE = ["Down", "Down", "Right", "Right", "Right", "Up", "Left", "Down"]
# A cascade of fewer passes says little about how many reach the screen.
LONG_CASCADE = 5
ATTEMPTS = 8


class BoardTests(WaylandTestCase):
    def test_new_game_deals_a_full_board_without_lines(self):
        game = self.game()
        first = game.new_game()
        self.assertSettledBoard(first)
        self.assertEqual(first.cursor(), grid.START)

        game.move_cursor(grid.START, (3, 4, True))
        second = game.new_game()
        self.assertSettledBoard(second, "after a second New game")
        self.assertEqual(second.cursor(), (3, 4, True), "New game must leave the cursor where it was")
        self.assertNotEqual(first.colours, second.colours, "New game must deal a new board")
        self.assertQuiet(game)

    def test_every_pass_of_a_cascade_reaches_the_screen(self):
        game = self.game()
        game.new_game()
        for attempt in range(ATTEMPTS):
            made, before, pictures = game.watch_cascade()
            if made < LONG_CASCADE:
                continue
            changing = new_game_passes_that_change(made)
            shown = picture_changes(before, pictures)
            self.assertGreaterEqual(shown, changing, f"only {shown} of the {changing} passes that changed the "
                                                     f"board reached the screen ({len(pictures)} pictures taken)")
            self.assertSettledBoard(Board(pictures[-1]), "the last picture of the cascade")
            return
        self.fail(f"no cascade of {LONG_CASCADE} passes or more in {ATTEMPTS} new games")

    def test_keys_typed_during_a_cascade_are_handled_after_it_in_order(self):
        game = self.game()
        game.new_game()
        for attempt in range(ATTEMPTS):
            mark = game.passes.count()
            game.keys("ctrl+n")
            # Ctrl's own pass, then the first of the new game's.
            game.wait_idle(mark, at_least=2, quiet=0)
            game.keys(*KEYS_DURING_CASCADE)
            typed = time.time()
            passes = game.wait_idle(mark)
            if any(start > typed for start in passes):
                break
            game.move_cursor(grid.cursor_after(grid.START, KEYS_DURING_CASCADE), grid.START)
        else:
            self.fail("no cascade was still running once the keys had been typed")
        board = game.board()
        self.assertSettledBoard(board)
        self.assertEqual(board.cursor(), grid.cursor_after(grid.START, KEYS_DURING_CASCADE))

    def test_the_game_takes_keys_while_a_help_box_is_open(self):
        for item, name in [(0, "Info"), (1, "Instructions")]:
            with self.subTest(name):
                game = self.game()
                game.new_game()
                box = game.open_help(item)
                game.focus()
                goal = (4, 6, True)
                game.move_cursor(grid.START, goal)
                # A turn resolves the board: at least one pass shows the key was handled.
                mark = game.passes.count()
                game.keys("x")
                game.wait_idle(mark, at_least=1)
                turned = game.board()
                self.assertSettledBoard(turned, f"after a turn with the {name} box open")
                self.assertEqual(turned.cursor(), goal)
                self.assertEqual(game.boxes(), [box], f"the {name} box should still be open")
                game.keys("ctrl+x")
                self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
