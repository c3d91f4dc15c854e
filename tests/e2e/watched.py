# How long the rigs wait, and the waits and game actions every rig shares once it can grab
# the board and type at the game (Watched).
import time

import grid
from screen import Board, stable_picture

# Generous: a 2-core machine running the whole suite at once is slow.
START_TIMEOUT = 60
IDLE_TIMEOUT = 120
# A cascade pass takes 100 ms; a longer silence means the program is waiting for input.
QUIET_SECONDS = 0.6

# How long a window must keep its size to count as unchanged: a compositor acts on its key
# within milliseconds, and may show the window large for a moment.
STEADY_SECONDS = 1.0


def wait_until_steady(game, read, expected, what):
    """Waits until read() has given `expected` for STEADY_SECONDS on end, while the game runs."""
    deadline = time.monotonic() + START_TIMEOUT
    since = None
    while True:
        game.check_running()
        now = time.monotonic()
        seen = read()
        if seen != expected:
            since = None
        elif since is None:
            since = now
        elif now - since >= STEADY_SECONDS:
            return
        if now > deadline:
            raise AssertionError(f"not seen in {START_TIMEOUT} s: {what}; last seen {seen}")
        time.sleep(0.05)


class Watched:
    """A running game whose client area can be grabbed and that takes keys: needs
    check_running(), client_shot(), keys(), drawn() and wait_idle() of the rig it runs on."""

    def poll(self, predicate, timeout=IDLE_TIMEOUT, what="the expected picture"):
        """Grabs the client area until predicate(shot) holds; returns that shot."""
        deadline = time.monotonic() + timeout
        while True:
            self.check_running()
            shot = self.client_shot()
            if predicate(shot):
                return shot
            if time.monotonic() > deadline:
                raise AssertionError(f"{what} did not show within {timeout} s; the board shows:\n"
                                     + Board(shot).describe())
            time.sleep(0.03)

    def stable_client(self, timeout=30):
        """The client area once two grabs 150 ms apart agree."""
        return stable_picture(self.client_shot, timeout=timeout)

    def settle(self):
        """Waits for the end of any cascade, proven by a key that resolves a still board
        once: its drawing comes only after everything typed before it."""
        self.wait_idle()
        mark = self.drawn()
        self.keys("F8")
        self.wait_idle(mark, at_least=1)
        return self.stable_client()

    def board(self):
        return Board(self.settle())

    # Game actions.

    def new_game(self):
        mark = self.drawn()
        self.keys("ctrl+n")
        self.wait_idle(mark, at_least=1)
        board = self.board()
        assert not board.problems(), "\n".join(board.problems()) + "\n" + board.describe()
        return board

    def move_cursor(self, start, goal):
        keys = grid.path_to(start, goal)
        if keys:
            self.keys(*keys)
        return self.poll(lambda shot: Board(shot).cursor() == goal, what=f"the cursor at {goal}")


class GameExited(AssertionError):
    pass
