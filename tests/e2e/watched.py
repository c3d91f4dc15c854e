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
    check_running(), client_shot(), keys() and drawn() of the rig it runs on, and for dismiss()
    focus() and boxes()."""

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

    def wait_idle(self, mark=None, at_least=0, quiet=QUIET_SECONDS, timeout=IDLE_TIMEOUT):
        """Waits until at least `at_least` drawings came after `mark` (drawn() now, if None)
        and then none for `quiet` seconds: the cascades have ended. Returns how many came
        after `mark`."""
        mark = self.drawn() if mark is None else mark
        deadline = time.monotonic() + timeout
        last_count, last_change = -1, time.monotonic()
        while True:
            self.check_running()
            count = self.drawn()
            now = time.monotonic()
            if count != last_count:
                last_count, last_change = count, now
            elif count - mark >= at_least and now - last_change >= quiet:
                return count - mark
            if now > deadline:
                more = self.situation()
                raise AssertionError(f"still busy after {timeout} s: {count - mark} drawings, {at_least} awaited"
                                     + (f"; {more}" if more else ""))
            time.sleep(0.02)

    def situation(self):
        """More on where the keys go and what the game does, for a failure's message."""
        return ""

    def dismiss(self, box):
        """Presses the box's OK button from the keyboard and waits until the box has gone."""
        self.focus(box)
        self.keys("Return")
        deadline = time.monotonic() + START_TIMEOUT
        while box in self.boxes():
            self.check_running()
            if time.monotonic() > deadline:
                raise AssertionError("the message box did not close on Return")
            time.sleep(0.02)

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
