# Every key of the keyboard, plain and with Shift, Ctrl or Alt, on a still board.
import unittest

from Xlib import XK

import grid
import harness
from e2e_case import GameTestCase

# The arrows (the keypad's too, as on any PC keyboard), the turn keys and the menu shortcuts.
GAME_KEYS = {"Left", "Right", "Up", "Down", "KP_Left", "KP_Right", "KP_Up", "KP_Down", "x", "y", "space"}
SHORTCUTS = {"n", "x"}
LOCKS = {"Caps_Lock", "Num_Lock", "Scroll_Lock"}
GROUP_SIZE = 20


def keyboard(session):
    """Names of the keys the X server's keyboard has, and which of them are modifiers."""
    for group in ("miscellany", "latin1", "xkb"):
        XK.load_keysym_group(group)
    names = {}
    for attribute, value in vars(XK).items():
        if attribute.startswith("XK_"):
            names.setdefault(value, attribute[3:])  # the first name is the usual one
    info = session.display.display.info
    mapping = session.display.get_keyboard_mapping(info.min_keycode, info.max_keycode - info.min_keycode + 1)
    modifier_codes = {code for codes in session.display.get_modifier_mapping() for code in codes if code}
    keys, modifiers = [], []
    for offset, symbols in enumerate(mapping):
        keysym = symbols[0]
        # Vendor keys (volume, power, browser...) are not part of a plain PC keyboard.
        if not keysym or keysym >= 0x1000000 or keysym not in names:
            continue
        name = names[keysym]
        if name in GAME_KEYS or name in keys or name in modifiers:
            continue
        (modifiers if info.min_keycode + offset in modifier_codes and name not in LOCKS else keys).append(name)
    return keys, modifiers


def chunks(items, size):
    return [items[start:start + size] for start in range(0, len(items), size)]


class EveryKeyTests(GameTestCase):
    def test_no_other_key_changes_the_board_or_the_cursor(self):
        game = self.session()
        board = game.new_game()
        keys, modifiers = keyboard(game)
        self.assertTrue({"a", "1", "F1", "F12", "Return", "Escape", "Tab", "BackSpace", "Insert", "Delete", "Home",
                         "End", "Page_Up", "Next", "KP_Enter", "KP_Add", "comma", "slash"} <= set(keys),
                        f"the keyboard lacks common keys: {keys}")
        self.assertTrue({"Shift_L", "Control_L", "Alt_L"} <= set(modifiers), modifiers)

        # A turn of three equal bubbles would not show: sit where the three differ.
        spot = min((len(grid.path_to(grid.START, c)), c) for c in grid.valid_cursors()
                   if not c[2] and c[0] < 5 and len({board.colours[cell] for cell in grid.cursor_cells(c)}) > 1)[1]
        beside = grid.MOVES["Right"](spot)
        game.move_cursor(grid.START, spot)
        still = game.settle()

        plain = [key for key in keys if key not in LOCKS] + modifiers
        groups = [("plain", chunk) for chunk in chunks(plain, GROUP_SIZE)]
        # Each lock twice, so it ends as it began.
        groups.append(("plain", [lock for lock in sorted(LOCKS & set(keys)) for _ in (1, 2)]))
        others = [key for key in keys if key not in LOCKS]
        groups += [("shift", chunk) for chunk in chunks([f"shift+{key}" for key in others], GROUP_SIZE)]
        groups += [("ctrl", chunk) for chunk in chunks([f"ctrl+{key}" for key in others if key not in SHORTCUTS],
                                                       GROUP_SIZE)]
        # Alt opens the menu bar's own keyboard navigation (Alt+G the Game menu): Escape
        # twice leaves it before the next key, or merely resolves the board once more.
        alt = [f"alt+{key}" for key in others] + modifiers
        groups += [("alt", [typed for key in chunk for typed in (key, "Escape", "Escape")])
                   for chunk in chunks(alt, GROUP_SIZE)]

        # A key that changed the board spoils every group after it: stop at the first.
        for kind, group in groups:
            game.keys(*group)
            # The cursor can step right and back only once every key before has been handled.
            game.keys("Right")
            game.poll(lambda shot: harness.Board(shot).cursor() == beside,
                      what=f"the cursor at {beside} after the {kind} keys {group}")
            game.keys("Left")
            game.poll(lambda shot: harness.Board(shot).cursor() == spot, what=f"the cursor back at {spot}")
            now = game.stable_client()
            self.assertTrue(now == still, f"one of the {kind} keys {group} changed the board from\n"
                                          f"{harness.Board(still).describe()}\nto\n{harness.Board(now).describe()}")
        self.assertEqual(len(game.boxes()), 0, "a key opened a message box")
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
