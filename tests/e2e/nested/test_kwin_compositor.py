# The game on kwin, which draws the title bars: kwin's bar offers no maximise button for the
# game's window of fixed size, and Meta+PgUp and a double click on the bar leave it at its size.
import unittest

from compositor_cases import CompositorCases
from nested_case import NestedTestCase
import kwin_rig
from test_weston_title_bars import title_bar_buttons

# The rows of kwin's title bar that its buttons cross, below the window's top edge.
BUTTON_ROWS = range(8, 28)


def double_click_on_the_title_bar(game):
    x, y, width, height = game.geometry()
    game.desktop.click(x + 20, y + 10, count=2)


class KwinTests(CompositorCases, NestedTestCase):
    rig = kwin_rig
    maximise_ways = [("a double click on kwin's title bar", double_click_on_the_title_bar),
                     ("Meta+PgUp", lambda game: game.keys("super+Page_Up"))]
    minimise_key = "super+Page_Down"

    def test_kwins_title_bar_offers_no_maximise_button(self):
        game = self.game()
        x, y, width, height = game.geometry()
        bar = game.desktop.stable_grab(x, y + BUTTON_ROWS.start, width, len(BUTTON_ROWS))
        buttons = title_bar_buttons(bar)
        self.assertEqual(len(buttons), 2, f"kwin's title bar should show minimise and close, nothing more; it "
                                          f"shows buttons at columns {buttons}")
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
