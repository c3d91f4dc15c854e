# Ending the game on Wayland, by Ctrl+X and by the window's close request, again and again on a
# still board and once during a cascade: status 0 every time, and never a hang.
import time
import unittest

from harness import CLIENT_HEIGHT, CLIENT_WIDTH, WHITE, Board
from wayland_case import WaylandTestCase

REPEATS = 20
# Far longer than an exit takes: a game still running by then has hung.
EXIT_TIMEOUT = 20


def by_exit_key(game):
    game.keys("ctrl+x")


def by_close_request(game):
    game.request_close()


WAYS = [("Ctrl+X", by_exit_key), ("the window's close request", by_close_request)]


def describe(status):
    if status is None:
        return f"still running after {EXIT_TIMEOUT} s"
    return f"ended by signal {-status}" if status < 0 else f"status {status}"


class ExitTests(WaylandTestCase):
    def test_ending_a_still_game_exits_with_status_0_every_time(self):
        desktop = self.desktop()
        for name, end in WAYS:
            with self.subTest(name):
                outcomes = []
                for repeat in range(REPEATS):
                    with self.fresh_game(desktop) as game:
                        game.new_game()
                        end(game)
                        status = game.wait_exit(EXIT_TIMEOUT)
                        outcomes.append(describe(status) if status != 0 else "0")
                        if status == 0:
                            self.assertQuiet(game)
                failed = [outcome for outcome in outcomes if outcome != "0"]
                self.assertEqual(failed, [], f"{len(failed)} of {REPEATS} games did not exit with status 0")

    def test_ending_during_a_cascade_exits_with_status_0_once_it_is_over(self):
        desktop = self.desktop()
        for name, end in WAYS:
            with self.subTest(name):
                self._end_during_cascade(desktop, end)

    def _end_during_cascade(self, desktop, end):
        # Only a request that came while the cascade still ran counts: deal again if not.
        for attempt in range(8):
            with self.fresh_game(desktop) as game:
                game.new_game()
                left, top = game.client_origin()
                mark = game.passes.count()
                game.keys("ctrl+n")
                # Ctrl's own pass, then the first of the new game's.
                game.wait_idle(mark, at_least=2, quiet=0)
                asked = time.time()
                end(game)
                last = None
                deadline = time.monotonic() + EXIT_TIMEOUT + 60
                while game.process.poll() is None and time.monotonic() < deadline:
                    shot = desktop.grab(left, top, CLIENT_WIDTH, CLIENT_HEIGHT)
                    if shot.pixel(0, 0) == WHITE and shot.pixel(CLIENT_WIDTH - 1, CLIENT_HEIGHT - 1) == WHITE:
                        last = shot
                status = game.wait_exit(EXIT_TIMEOUT)
                self.assertEqual(status, 0, describe(status))
                self.assertQuiet(game)
                if any(start > asked for start in game.passes.since(mark)):
                    self.assertIsNotNone(last, "the board never showed")
                    self.assertSettledBoard(Board(last), "the last picture before the game ended")
                    return
        self.fail("no cascade was still running when the game was asked to end")


if __name__ == "__main__":
    unittest.main()
