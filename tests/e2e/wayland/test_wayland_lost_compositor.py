# The compositor killed under a running game, again and again: Qt's Wayland event thread and
# the main thread may both find the connection gone, and the game must say so once, with
# status 1, and end.
import unittest

import wayland_rig
from wayland_case import WaylandTestCase

REPEATS = 20
# Far longer than ending takes: a game still running by then has hung.
EXIT_TIMEOUT = 20


def on_an_idle_board(game):
    game.new_game()


def during_a_cascade(game):
    game.new_game()
    mark = game.passes.count()
    game.keys("ctrl+n")
    game.wait_idle(mark, at_least=2, quiet=0)


class LostCompositorTests(WaylandTestCase):
    def test_a_killed_compositor_ends_the_game_with_status_1_and_one_line_every_time(self):
        for moment, prepare in (("on an idle board", on_an_idle_board), ("during a cascade", during_a_cascade)):
            with self.subTest(moment):
                outcomes = []
                for repeat in range(REPEATS):
                    # Each kill takes its desktop with it.
                    with wayland_rig.Desktop() as desktop, wayland_rig.Game(desktop, self.program) as game:
                        prepare(game)
                        desktop.sway.kill()
                        status = game.wait_exit(EXIT_TIMEOUT)
                        lines = game.complaints()
                        if status != 1 or len(lines) != 1 or not lines[0].startswith("glintorb: "):
                            outcomes.append(f"status {status}: {lines}")
                self.assertEqual(outcomes, [], f"{len(outcomes)} of {REPEATS} kills did not end in status 1 "
                                               "and one line")


if __name__ == "__main__":
    unittest.main()
