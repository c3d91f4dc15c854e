# A desktop of two outputs, one at scale 2 and one at scale 1: the game on the scale-1 output
# draws its board crisp, pixel for pixel, as on a desktop of that output alone.
import time
import unittest

import grid
import wayland_rig
from harness import PALETTE, WHITE
from wayland_case import WaylandTestCase

# The scale-2 output on the left, logically 512 x 384; the scale-1 output to its right.
OUTPUTS = ((1024, 768, 2), (1024, 768, 1))
SCALE_1_OUTPUT = "HEADLESS-2"
# How much of each bubble is compared: the fill and the inner edge of the outline.
DISC_RADIUS = 7


def is_outline_blend(pixel):
    """Black, or a palette colour or white darkened evenly: the outlines' antialiased edges."""
    for colour in [*PALETTE, WHITE]:
        strongest = max(range(3), key=lambda channel: colour[channel])
        share = pixel[strongest] / colour[strongest]
        if all(abs(pixel[channel] - share * colour[channel]) <= 1 for channel in range(3)):
            return True
    return False


def bubble_pixels(board):
    """{cell: (colour, its pixels around the centre)} for the cells away from the cursor that
    have neighbours to the right and below: those, drawn later, touch the disc's rim."""
    covered = set(grid.cursor_cells(board.cursor()))
    found = {}
    for cell in grid.all_cells():
        if cell in covered or cell[0] == grid.COLUMNS - 1 or cell[1] == grid.ROWS - 1:
            continue
        x, y = grid.centre(cell)
        found[cell] = (board.colours[cell], tuple(board.shot.pixel(x + dx, y + dy)
                                                  for dy in range(-DISC_RADIUS, DISC_RADIUS + 1)
                                                  for dx in range(-DISC_RADIUS, DISC_RADIUS + 1)
                                                  if dx * dx + dy * dy <= DISC_RADIUS * DISC_RADIUS))
    return found


class OutputTests(WaylandTestCase):
    def _bubbles_on_one_output(self):
        """What each colour's bubble looks like on a desktop of one scale-1 output."""
        game = self.game(self.desktop(OUTPUTS[1:]))
        bubbles = {}
        for cell, (colour, pixels) in bubble_pixels(game.new_game()).items():
            self.assertEqual(bubbles.setdefault(colour, pixels), pixels,
                             f"bubbles of one colour differ on a plain desktop ({colour} at {cell})")
        game.close()
        return bubbles

    def test_the_board_is_crisp_on_the_scale_1_output_beside_a_scale_2_one(self):
        bubbles = self._bubbles_on_one_output()
        desktop = self.desktop(OUTPUTS)
        desktop.swaymsg(f"focus output {SCALE_1_OUTPUT}")
        game = self.game(desktop)
        output = [o for o in desktop.swaymsg("-t", "get_outputs") if o["name"] == SCALE_1_OUTPUT][0]
        x, y, width, height = game.geometry()
        area = output["rect"]
        self.assertTrue(area["x"] <= x and x + width <= area["x"] + area["width"]
                        and area["y"] <= y and y + height <= area["y"] + area["height"],
                        f"the window at {x}, {y} is not within {SCALE_1_OUTPUT} ({area})")

        board = game.new_game()
        self.assertSettledBoard(board)
        shot = board.shot
        blurred = sorted({(i, j) for j in range(shot.height) for i in range(shot.width)
                          if not is_outline_blend(shot.pixel(i, j))})
        self.assertEqual(blurred[:10], [], f"{len(blurred)} board pixels are neither palette colours, white, "
                                           f"black nor outline blends; the first: "
                                           f"{[shot.pixel(*p) for p in blurred[:10]]}")
        unlike = [cell for cell, (colour, pixels) in bubble_pixels(board).items()
                  if colour in bubbles and pixels != bubbles[colour]]
        self.assertEqual(unlike, [], "these bubbles differ from the same colour's on a desktop of one output")
        self.assertQuiet(game)


class ScaleTests(WaylandTestCase):
    def test_a_scale_is_judged_in_the_outputs_own_pixels(self):
        # On a 1024 x 768 output at scale 2, QT_SCALE_FACTOR=1.5 makes the window, 156 x 175 or
        # so, three times as large: it fits. At 2.5 it is five times as large: it does not.
        desktop = self.desktop(OUTPUTS[:1])
        fitting = wayland_rig.Game(desktop, self.program, environment={"QT_SCALE_FACTOR": "1.5"})
        self.addCleanup(fitting.close)
        fitting.launch()
        deadline = time.monotonic() + wayland_rig.START_TIMEOUT
        while not [view for view in desktop.views() if view[2] == "Glintorb"]:
            fitting.check_running()
            self.assertLess(time.monotonic(), deadline, "the game's window did not appear")
            time.sleep(0.05)
        fitting.check_running()
        self.assertQuiet(fitting)
        fitting.close()
        too_large = wayland_rig.Game(desktop, self.program, environment={"QT_SCALE_FACTOR": "2.5"})
        self.addCleanup(too_large.close)
        too_large.launch()
        self.assertEqual(too_large.wait_exit(wayland_rig.START_TIMEOUT), 1, "exit status")
        lines = too_large.complaints()
        self.assertEqual(len(lines), 1, f"expected one line on standard error, got {lines}")
        self.assertIn("QT_SCALE_FACTOR=2.5", lines[0])
        self.assertIn("1024 x 768", lines[0], "the line should give the output's size in its own pixels")


if __name__ == "__main__":
    unittest.main()
