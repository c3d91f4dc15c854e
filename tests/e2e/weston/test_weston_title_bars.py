# The title bars on weston, which draws none: the game draws its own, with no maximise
# button on its window of fixed size or on a help box (weston ends the connection of a
# maximised window that does not take the whole screen). Weston's own maximise and full
# screen keys still work on any window: the game's window and its boxes come back to their
# size, and the game plays on. A double click on the bar leaves the game as it was, and
# the close button ends it.
import unittest

import grid
from harness import Board, dark_runs, wait_until_steady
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

    def test_westons_own_maximise_and_fullscreen_keys_leave_the_game_running_at_its_size(self):
        game = self.game()
        start = game.new_game().cursor()
        geometry = game.geometry()
        moves = []
        # Weston's own bindings, which ask nothing of the window first.
        for combination in ("super+shift+m", "super+shift+f"):
            with self.subTest(combination):
                game.focus()
                game.keys(combination)
                # Weston shows the window large for a moment, until it gives the normal size back.
                wait_until_steady(game, game.geometry, geometry, f"the window back at {geometry} after {combination}")
                moves.append("Down")
                goal = grid.cursor_after(start, moves)
                game.keys("Down")
                game.poll(lambda shot: Board(shot).cursor() == goal, what=f"the cursor at {goal}")
                self.assertEqual(game.geometry(), geometry, f"after {combination} the window moved or changed its size")
        box = game.open_help(0)
        box_geometry = game.view_geometry(box)
        for combination in ("super+shift+m", "super+shift+f"):
            with self.subTest(f"{combination} on a help box"):
                game.focus(box)
                game.keys(combination)
                wait_until_steady(game, lambda: game.view_geometry(box), box_geometry,
                                  f"the box back at {box_geometry} after {combination}")
        game.focus()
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
