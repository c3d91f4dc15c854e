# Two and three help boxes open at once, closed in every order and every way a box closes:
# the game must go on unharmed, and end cleanly with boxes still open.
import unittest

import harness
from box_closing import ORDERS, PERTURBED, ok_button, wait_while_open, ways
from e2e_case import GameTestCase


def by_button(game, box):
    window = game.display.create_resource_object("window", box)
    x, y = ok_button(game.grab(*game.geometry(window)))
    game.click(box, x, y)


WAYS = ways(by_button, "the window manager's close")


def wait_until_gone(game, box):
    wait_while_open(game, box, harness.START_TIMEOUT)
    # A box that went with the whole game: say how the game ended, and what it wrote.
    if all(window[0] != game.window_id for window in game.top_windows()):
        game.wait_exit()
        game.check_running()


class ClosingBoxesTests(GameTestCase):
    def open_boxes(self, game, count):
        """Opens Info, Instructions, Info... with a click on the game between them; each box
        is moved to a place of its own along the screen's foot, so that none covers another."""
        boxes = []
        for index in range(count):
            box = game.open_help(index % 2, move_away=False)
            game.xdotool("windowmove", "--sync", str(box), str(10 + 240 * index), "560")
            game.click(game.window_id, 80, game.geometry()[3] - 10)
            boxes.append(box)
        return boxes

    def test_boxes_closed_in_any_order_and_any_way_leave_the_game_running(self):
        game = self.session(environment=PERTURBED)
        for way, close in WAYS:
            for order in ORDERS:
                with self.subTest(f"{len(order)} boxes closed by {way} in the order {order}"):
                    if game.game.poll() is not None:
                        # Gone in an earlier case: the next one gets a fresh game.
                        game = self.session(environment=PERTURBED)
                    boxes = self.open_boxes(game, len(order))
                    for index in order:
                        close(game, boxes[index])
                        wait_until_gone(game, boxes[index])
                    game.focus()
                    game.new_game()

    def test_the_game_ends_cleanly_with_boxes_still_open(self):
        for count in (1, 2, 3):
            with self.subTest(f"{count} boxes open"), self.fresh_session(environment=PERTURBED) as game:
                self.open_boxes(game, count)
                game.focus()
                game.keys("ctrl+x")
                self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
