# Where the help boxes open and who has the keys while they are open: in a bare X server and
# under a real window manager (openbox), which frames, stacks and focuses windows itself.
import unittest

from Xlib import X

import grid
from e2e_case import GameTestCase
from harness import Board
from managed_session import ManagedSession, overlap, window_manager_missing

# Name, with a window manager, and the scale the game runs at.
DESKTOPS = [("bare X server", False, 1), ("openbox", True, 1), ("openbox at twice the size", True, 2)]

# Where the game's window stands on a screen of what size, at scale 1, and the side of it
# the box must take.
PLACES = [
    ("with room on the right", (1024, 768), (100, 200), "right"),
    ("at the screen's right edge", (1024, 768), (840, 200), "left"),
    ("on a screen too narrow for either side", (420, 600), (130, 100), "below"),
]


def side_of(box, game):
    """Which side of the game's frame the box's frame lies wholly on, or None."""
    bx, by, bwidth, bheight = box
    gx, gy, gwidth, gheight = game
    if bx >= gx + gwidth:
        return "right"
    if bx + bwidth <= gx:
        return "left"
    if by >= gy + gheight:
        return "below"
    if by + bheight <= gy:
        return "above"
    return None


class HelpBoxTests(GameTestCase):
    def managed_session(self, managed, **options):
        if managed and window_manager_missing():
            self.skipTest("needs the Debian package openbox")
        return ManagedSession(self.program, managed=managed, **options).start_for(self)

    def test_a_help_box_opens_beside_the_game_window_on_the_side_with_room(self):
        for desktop, managed, scale in DESKTOPS:
            for place, (width, height), (x, y), side in PLACES:
                with self.subTest(f"{desktop}, the game {place}"):
                    width, height = width * scale, height * scale
                    screen = f"{width}x{height}x24"
                    game = self.managed_session(managed, screen=screen, scale=scale)
                    game.move_game(x * scale, y * scale)
                    for item in (0, 1):
                        box = game.open_help(item)
                        window = game.display.create_resource_object("window", box)
                        transient = window.get_full_property(game.display.intern_atom("WM_TRANSIENT_FOR"),
                                                             X.AnyPropertyType)
                        self.assertIsNone(transient, "the box names an owner (WM_TRANSIENT_FOR)")
                        frame, game_frame = game.frame(box), game.frame()
                        self.assertEqual(side_of(frame, game_frame), side,
                                         f"the box at {frame}, the game's window at {game_frame}")
                        bx, by, bwidth, bheight = frame
                        self.assertTrue(0 <= bx and bx + bwidth <= width and 0 <= by and by + bheight <= height,
                                        f"the box at {frame} is not wholly on the {screen} screen")
                        game.dismiss(box)
                    game.close()

    def test_boxes_opened_together_each_open_in_a_place_of_their_own(self):
        for desktop, managed, scale in DESKTOPS:
            with self.subTest(desktop):
                game = self.managed_session(managed, scale=scale)
                game.move_game(100, 200)
                opened = [game.open_help(item) for item in (0, 1, 0, 0)]
                self.assertEqual(len(set(opened)), 4, "each Help command should open its own box")
                frames = [game.frame(box) for box in opened]
                for frame in frames:
                    self.assertFalse(overlap(frame, game.frame()), f"a box at {frame} covers the game's window "
                                                                   f"at {game.frame()}")
                corners = [frame[:2] for frame in frames]
                self.assertEqual(len(set(corners)), len(corners), f"boxes hide each other exactly: {frames}")
                game.close()

    def test_a_click_on_the_game_gives_it_the_keys_while_a_box_stays_open(self):
        game = self.managed_session(True)
        game.new_game()
        for item, name in [(0, "Info"), (1, "Instructions")]:
            with self.subTest(name):
                start = Board(game.stable_client()).cursor()
                box = game.open_help(item)
                self.assertEqual(game.focused(), box, "openbox should give the new box the keys")
                # Anywhere on the board: a click on the game changes nothing in it.
                game.click(game.window_id, 80, game.geometry()[3] - 10)
                goal = grid.cursor_after(start, ["Down", "Right"])
                game.keys("Down", "Right")
                game.poll(lambda shot: Board(shot).cursor() == goal, what=f"the cursor at {goal}")
                self.assertIn(box, game.boxes(), f"the {name} box should still be open")
        self.assertEqual(game.focused(), game.window_id)
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
