# Ending the game on Wayland, by Ctrl+X and by the window's close request, again and again on a
# still board: status 0 every time, and never a hang (ending once, and during a cascade, are
# rows of behaviours.py).
import unittest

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


if __name__ == "__main__":
    unittest.main()
