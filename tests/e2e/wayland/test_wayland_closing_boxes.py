# Two and three help boxes open at once on sway, closed in every order and every way a box
# closes there: the game must go on unharmed, and end cleanly with boxes still open.
import unittest

from box_closing import ORDERS, PERTURBED, ok_button, wait_while_open, ways
from harness import CLIENT_HEIGHT
from wayland_case import WaylandTestCase
from wayland_rig import START_TIMEOUT


def box_place(game, box):
    return next(view[3:] for view in game.windows() if view[0] == box)


def by_button(game, box):
    x, y, width, height = box_place(game, box)
    left, top = ok_button(game.desktop.grab(x, y, width, height))
    game.desktop.click(x + left, y + top)


WAYS = ways(by_button, "the compositor's close")


def wait_until_gone(game, box):
    wait_while_open(game, box, START_TIMEOUT)
    # The game may be going with it: then say how it ended, and what it wrote.
    game.wait_exit(1)
    game.check_running()


class ClosingBoxesTests(WaylandTestCase):
    def perturbed_game(self, desktop):
        game = self.game(desktop, environment=PERTURBED)
        game.new_game()
        return game

    def open_boxes(self, game, count):
        """Opens Info, Instructions, Info... with a click on the game between them; each box
        is moved to a place of its own along the screen's foot, so that none covers another."""
        boxes = []
        for index in range(count):
            box = game.open_help(index % 2)
            game.desktop.swaymsg(f"[con_id={box}] move position {10 + 240 * index} 560")
            x, y, width, height = game.geometry()
            game.desktop.click(x + 80, y + height - CLIENT_HEIGHT // 2)
            boxes.append(box)
        return boxes

    def test_boxes_closed_in_any_order_and_any_way_leave_the_game_running(self):
        desktop = self.desktop()
        game = self.perturbed_game(desktop)
        for way, close in WAYS:
            for order in ORDERS:
                with self.subTest(f"{len(order)} boxes closed by {way} in the order {order}"):
                    if game.process.poll() is not None:
                        # Gone in an earlier case: the next one gets a fresh game.
                        game = self.perturbed_game(desktop)
                    boxes = self.open_boxes(game, len(order))
                    for index in order:
                        close(game, boxes[index])
                        wait_until_gone(game, boxes[index])
                    game.focus()
                    game.new_game()

    def test_the_game_ends_cleanly_with_boxes_still_open(self):
        desktop = self.desktop()
        for count in (1, 2, 3):
            with self.subTest(f"{count} boxes open"), self.fresh_game(desktop, PERTURBED) as game:
                self.open_boxes(game, count)
                game.focus()
                game.keys("ctrl+x")
                self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
