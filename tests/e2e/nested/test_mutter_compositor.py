# The game on mutter, which draws no title bars: the one the game draws has no maximise
# button, and a double click on it, Super+Up and Alt+F10 leave the game at its size.
import unittest

from compositor_cases import CompositorCases, double_click_on_the_title_bar
from nested_case import NestedTestCase
import mutter_rig
from test_weston_title_bars import BUTTON_ROWS


class MutterTests(CompositorCases, NestedTestCase):
    rig = mutter_rig
    maximise_ways = [("a double click on the title bar", double_click_on_the_title_bar),
                     ("Super+Up", lambda game: game.keys("super+Up")),
                     ("Alt+F10", lambda game: game.keys("alt+F10"))]
    minimise_key = "super+h"
    title_bar = "the title bar the game draws"
    title_bar_button_rows = BUTTON_ROWS


if __name__ == "__main__":
    unittest.main()
