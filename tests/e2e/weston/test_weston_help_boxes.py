# Help boxes on weston: the game takes the keys again when the player clicks it while a box
# is open, and the box stays open.
import unittest

import grid
from harness import Board
from weston_case import WestonTestCase


class HelpBoxTests(WestonTestCase):
    def test_a_click_on_the_game_gives_it_the_keys_while_a_box_stays_open(self):
        for item, name in [(0, "Info"), (1, "Instructions")]:
            with self.subTest(name):
                game = self.game()
                start = game.new_game().cursor()
                box = game.open_help(item)
                # Away from the game's window, so that neither hides the other.
                game.move_to(box, 600, 300)
                game.focus()
                goal = grid.cursor_after(start, ["Down", "Right"])
                game.keys("Down", "Right")
                game.poll(lambda shot: Board(shot).cursor() == goal, what=f"the cursor at {goal}")
                self.assertEqual(game.boxes(), [box], f"the {name} box should still be open")
                game.keys("ctrl+x")
                self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
