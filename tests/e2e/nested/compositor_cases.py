# What holds for the game on every nested compositor: it plays at its size and Ctrl+X ends
# it; the compositor's own maximise ways leave it at its size, and its minimise key hides it
# while it plays on; a killed compositor ends it with status 1 and one line, every time.
# A compositor's test module mixes these into its NestedTestCase, naming its own ways.
import time

import grid
from harness import CLIENT_WIDTH, START_TIMEOUT, Board
import nested_rig

# Of 51 kills, 12 once printed two lines.
KILLS = 12
# Far longer than ending takes: a game still running by then has hung.
EXIT_TIMEOUT = 20
# How long a window must keep its size to count as unchanged: a compositor acts on its key
# within milliseconds, and may show the window large for a moment.
STEADY_SECONDS = 1.0

# key, clockwise, cursor pointing up
TURNS = [("x", True, False), ("y", False, True), ("space", False, False)]


def wait_until_steady(game, expected, what):
    """Waits until the window has shown at `expected` for STEADY_SECONDS on end."""
    deadline = time.monotonic() + START_TIMEOUT
    since = None
    while True:
        game.check_running()
        now = time.monotonic()
        if game.desktop.shown_area() != expected:
            since = None
        elif since is None:
            since = now
        elif now - since >= STEADY_SECONDS:
            return
        if now > deadline:
            raise AssertionError(f"not seen in {START_TIMEOUT} s: {what}; the desktop shows "
                                 f"{game.desktop.shown_area()}")
        time.sleep(0.05)


class CompositorCases:
    # (name, act(game)): the compositor's ways to maximise a window, which the game's
    # window of fixed size must come through unchanged.
    maximise_ways = []
    # The compositor's key that minimises the focused window.
    minimise_key = None

    def test_the_game_plays_at_its_size_and_ctrl_x_ends_it(self):
        game = self.game()
        board = game.new_game()
        self.assertEqual(game.geometry()[2], CLIENT_WIDTH, "the window is not as wide as the board")
        goal = (3, 4, True)
        game.move_cursor(grid.START, goal)
        here = goal
        for key, clockwise, up in TURNS:
            with self.subTest(f"{key} pointing {'up' if up else 'down'}"):
                spot = grid.turn_spot(board.colours, here, up, clockwise, completes_line=False)
                self.assertIsNotNone(spot, "no place on this board for a turn that forms no line")
                game.move_cursor(here, spot)
                here = spot
                mark = game.drawn()
                game.keys(key)
                game.wait_idle(mark, at_least=1)
                after = game.board()
                self.assertEqual(after.cursor(), spot, "a turn must not move the cursor")
                self.assertEqual(after.colours, grid.turned(board.colours, spot, clockwise),
                                 f"before:\n{board.describe()}\nafter:\n{after.describe()}")
                board = after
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
                wait_until_steady(game, geometry, f"the window at {geometry} after {name}")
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
