# What holds for the game on every nested compositor: it plays at its size and Ctrl+X ends
# it; its title bar (the compositor's or the game's own) offers no maximise button, and the
# compositor's own maximise ways leave it at its size; its minimise key hides it while it
# plays on; a killed compositor ends it with status 1 and one line, every time.
# A compositor's test module mixes these into its NestedTestCase, naming its own ways.
import time

from behaviours import check_turns
import grid
from harness import CLIENT_WIDTH, START_TIMEOUT, STEADY_SECONDS, Board, wait_until_steady
import nested_rig
from test_weston_title_bars import title_bar_buttons

# Of 51 kills, 12 once printed two lines.
KILLS = 12
# Far longer than ending takes: a game still running by then has hung.
EXIT_TIMEOUT = 20

# key, clockwise, cursor pointing up
TURNS = [("x", True, False), ("y", False, True), ("space", False, False)]


def double_click_on_the_title_bar(game):
    x, y, width, height = game.geometry()
    game.desktop.click(x + 20, y + 10, count=2)


class CompositorCases:
    # Who draws the title bar, as the failures say it; and the rows its buttons cross, below
    # the window's top edge.
    title_bar = None
    title_bar_button_rows = None
    # (name, act(game)): the compositor's ways to maximise a window, which the game's
    # window of fixed size must come through unchanged.
    maximise_ways = []
    # The compositor's key that minimises the focused window.
    minimise_key = None

    def test_the_title_bar_offers_no_maximise_button(self):
        game = self.game()
        x, y, width, height = game.geometry()
        rows = self.title_bar_button_rows
        buttons = title_bar_buttons(game.desktop.stable_grab(x, y + rows.start, width, len(rows)))
        self.assertEqual(len(buttons), 2, f"{self.title_bar} should show minimise and close, nothing more; it shows "
                                          f"buttons at columns {buttons}")
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)

    def test_the_game_plays_at_its_size_and_ctrl_x_ends_it(self):
        game = self.game()
        board = game.new_game()
        self.assertEqual(game.geometry()[2], CLIENT_WIDTH, "the window is not as wide as the board")
        goal = (3, 4, True)
        game.move_cursor(grid.START, goal)
        check_turns(self, game, board, goal, TURNS)
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)

    def test_the_compositors_ways_to_maximise_leave_the_game_running_at_its_size(self):
        game = self.game()
        start = game.new_game().cursor()
        geometry = game.geometry()
        moves = []
        for name, act in self.maximise_ways:
            with self.subTest(name):
                act(game)
                wait_until_steady(game, game.desktop.shown_area, geometry, f"the window at {geometry} after {name}")
                moves.append("Down")
                goal = grid.cursor_after(start, moves)
                game.keys("Down")
                game.poll(lambda shot: Board(shot).cursor() == goal, what=f"the cursor at {goal}")
                self.assertEqual(game.geometry(), geometry, f"after {name} the window moved or changed its size")
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)

    def test_the_compositors_minimise_key_hides_the_game_which_plays_on(self):
        # Also shows that the compositor's own keys reach it from this rig.
        game = self.game()
        game.new_game()
        game.keys(self.minimise_key)
        deadline = time.monotonic() + START_TIMEOUT
        while game.desktop.shown_area() is not None:
            game.check_running()
            self.assertLess(time.monotonic(), deadline, f"{self.minimise_key} did not hide the game's window")
            time.sleep(0.05)
        time.sleep(STEADY_SECONDS)
        game.check_running()
        self.assertQuiet(game)

    def test_a_killed_compositor_ends_the_idle_game_with_status_1_and_one_line_every_time(self):
        desktop = self.desktop()
        outcomes = []
        for kill in range(KILLS):
            if kill:
                desktop.start_compositor()
            with nested_rig.Game(desktop, self.program) as game:
                game.new_game()
                desktop.kill_compositor()
                status = game.wait_exit(EXIT_TIMEOUT)
                lines = game.complaints()
                if status != 1 or len(lines) != 1 or not lines[0].startswith("glintorb: "):
                    outcomes.append(f"status {status}: {lines}")
        self.assertEqual(outcomes, [], f"{len(outcomes)} of {KILLS} kills did not end in status 1 and one line")
