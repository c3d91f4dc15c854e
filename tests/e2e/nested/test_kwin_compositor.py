# The game on kwin, which draws the title bars: kwin's bar offers no maximise button for the
# game's window of fixed size, and Meta+PgUp and a double click on the bar leave it at its size.
import unittest

from compositor_cases import CompositorCases, double_click_on_the_title_bar
from nested_case import NestedTestCase
import kwin_rig

# The rows of kwin's title bar that its buttons cross, below the window's top edge.
BUTTON_ROWS = range(8, 28)


class KwinTests(CompositorCases, NestedTestCase):
    rig = kwin_rig
    maximise_ways = [("a double click on kwin's title bar", double_click_on_the_title_bar),
                     ("Meta+PgUp", lambda game: game.keys("super+Page_Up"))]
    minimise_key = "super+Page_Down"
    title_bar = "kwin's title bar"
    title_bar_button_rows = BUTTON_ROWS


if __name__ == "__main__":
    unittest.main()
