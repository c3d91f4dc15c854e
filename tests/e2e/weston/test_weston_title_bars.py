# The title bars on weston, which draws none: the game draws its own, with no maximise
# button on its window of fixed size or on a help box, so that nothing can ask weston to
# maximise either (weston would then end the game's connection: a maximised window must
# take the whole screen). A double click on the bar leaves the game as it was, and the
# close button ends it.
import unittest

import grid
from harness import Board, dark_runs
from weston_case import WestonTestCase

# The title bar's rows that its buttons cross, below the window's top edge.
BUTTON_ROWS = range(4, 20)
# Buttons stand right of this share of the bar's width; the caption, left of it.
BUTTONS_FROM = 0.55


def title_bar_buttons(shot):
    """(first, last) column of each button drawn in the right part of a title bar picture:
    the runs of columns holding something other than the bar's own colour."""
    counts = {}
    for y in range(shot.height):
        for x in range(shot.width):
            counts[shot.pixel(x, y)] = counts.get(shot.pixel(x, y), 0) + 1
    background = max(counts, key=counts.get)
    marked = [any(max(abs(a - b) for a, b in zip(shot.pixel(x, y), background)) > 48 for y in range(shot.height))
              for x in range(shot.width)]
    return [run for run in dark_runs(marked, gap=2) if run[0] >= BUTTONS_FROM * shot.width]


class TitleBarTests(WestonTestCase):
    def bar_of(self, game, view):
        x, y, width, height = game.view_geometry(view)
        return game.desktop.stable_grab(x, y + BUTTON_ROWS.start, width, len(BUTTON_ROWS))

    def test_the_title_bars_offer_no_maximise_button(self):
        game = self.game()
        buttons = title_bar_buttons(self.bar_of(game, game.con_id))
        self.assertEqual(len(buttons), 2, f"the game's title bar should show minimise and close, nothing more; "
                                          f"it shows buttons at columns {buttons}")
        box = game.open_help(0)
        game.move_to(box, 600, 300)
        buttons = title_bar_buttons(self.bar_of(game, box))
        self.assertEqual(len(buttons), 1, f"the box's title bar should show close alone; it shows buttons at "
                                          f"columns {buttons}")
        game.focus()
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)

    def test_a_double_click_on_the_title_bar_leaves_the_game_running_at_its_size(self):
        game = self.game()
        start = game.new_game().cursor()
        x, y, width, height = game.geometry()
        game.desktop.click(x + 20, y + 10, count=2)
        goal = grid.cursor_after(start, ["Down"])
        game.keys("Down")
        game.poll(lambda shot: Board(shot).cursor() == goal, what=f"the cursor at {goal}")
        self.assertEqual(game.geometry(), (x, y, width, height), "the window moved or changed its size")
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)

    def test_the_title_bars_close_button_ends_the_game(self):
        game = self.game()
        x, y, width, height = game.geometry()
        first, last = title_bar_buttons(self.bar_of(game, game.con_id))[-1]
        game.desktop.click(x + (first + last) // 2, y + BUTTON_ROWS.start + len(BUTTON_ROWS) // 2)
        self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
