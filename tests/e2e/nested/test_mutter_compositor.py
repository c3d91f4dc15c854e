# The game on mutter, which draws no title bars: the one the game draws has no maximise
# button, and a double click on it, Super+Up and Alt+F10 leave the game at its size.
import unittest

from compositor_cases import CompositorCases
from nested_case import NestedTestCase
import mutter_rig
from test_weston_title_bars import BUTTON_ROWS, title_bar_buttons


def double_click_on_the_title_bar(game):
    x, y, width, height = game.geometry()
    game.desktop.click(x + 20, y + 10, count=2)


class MutterTests(CompositorCases, NestedTestCase):
    rig = mutter_rig
    maximise_ways = [("a double click on the title bar", double_click_on_the_title_bar),
                     ("Super+Up", lambda game: game.keys("super+Up")),
                     ("Alt+F10", lambda game: game.keys("alt+F10"))]
    minimise_key = "super+h"

    def test_the_title_bar_the_game_draws_offers_no_maximise_button(self):
        game = self.game()
        x, y, width, height = game.geometry()
        bar = game.desktop.stable_grab(x, y + BUTTON_ROWS.start, width, len(BUTTON_ROWS))
        buttons = title_bar_buttons(bar)
        self.assertEqual(len(buttons), 2, f"the title bar should show minimise and close, nothing more; it shows "
                                          f"buttons at columns {buttons}")
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
