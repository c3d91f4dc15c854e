# The window as a desktop shows it: the Game menu's separator and the window manager hints
# of a fixed window, at normal size and at twice the size. Where the help boxes open is in
# test_help_boxes.
import unittest

from Xlib import X, Xutil

from e2e_case import GameTestCase

SCALES = (1, 2)

# _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
MWM_HINTS_FUNCTIONS = 1 << 0
MWM_HINTS_DECORATIONS = 1 << 1
MWM_FUNC_ALL = 1 << 0
MWM_FUNC_MAXIMIZE = 1 << 4
MWM_DECOR_ALL = 1 << 0
MWM_DECOR_MAXIMIZE = 1 << 6


def offers(hints, field, flag, everything, maximise):
    """Whether the Motif hints leave maximising to the window manager. Without the field, it
    offers everything; with the "all" bit set, the other bits name what is taken away."""
    if not hints[0] & flag:
        return True
    bits = hints[field]
    return bool(bits & maximise) != bool(bits & everything)


def separator_problems(picture, entries, scale):
    """Why the band between the menu's first and last text entry is not a bare separator line."""
    if len(entries) < 2:
        return [f"expected New and Exit in the Game menu, found text rows {entries}"]
    # Clear of the softened edges of the text above and below, and of the menu's own frame.
    top, bottom = entries[0][1] + 1 + 2 * scale, entries[-1][0] - 2 * scale
    margin = 3 * scale
    inner = range(margin, picture.width - margin)
    counts = {}
    for y in range(top, bottom):
        for x in inner:
            counts[picture.pixel(x, y)] = counts.get(picture.pixel(x, y), 0) + 1
    background = max(counts, key=counts.get)
    problems, line_rows = [], []
    for y in range(top, bottom):
        marked = [x for x in inner if picture.pixel(x, y) != background]
        if not marked:
            continue
        if marked[-1] - marked[0] + 1 != len(marked) or len(marked) < len(inner) // 2:
            problems.append(f"row {y} holds more than a line: pixels {marked[0]}..{marked[-1]}, {len(marked)} marked")
        line_rows.append(y)
    if not line_rows:
        problems.append("no separator line between New and Exit")
    return problems


class DesktopWindowTests(GameTestCase):
    def test_the_game_menus_separator_row_shows_only_its_line(self):
        for scale in SCALES:
            with self.subTest(f"scale {scale}"), self.fresh_session(scale=scale) as game:
                menu, picture, entries = game.open_menu(0)
                self.assertEqual(separator_problems(picture, entries, scale), [],
                                 f"the Game menu's rows with text: {entries}")

    def test_the_fixed_window_offers_no_maximise(self):
        for scale in SCALES:
            with self.subTest(f"scale {scale}"), self.fresh_session(scale=scale) as game:
                atom = game.display.intern_atom("_MOTIF_WM_HINTS")
                motif = game.window.get_full_property(atom, X.AnyPropertyType)
                self.assertIsNotNone(motif, "the window sets no _MOTIF_WM_HINTS: a window manager offers everything")
                hints = list(motif.value) + [0] * (5 - len(motif.value))
                self.assertFalse(offers(hints, 1, MWM_HINTS_FUNCTIONS, MWM_FUNC_ALL, MWM_FUNC_MAXIMIZE),
                                 f"the Motif hints {hints} allow maximising")
                self.assertFalse(offers(hints, 2, MWM_HINTS_DECORATIONS, MWM_DECOR_ALL, MWM_DECOR_MAXIMIZE),
                                 f"the Motif hints {hints} ask for a maximise button")

                normal = game.window.get_wm_normal_hints()
                self.assertIsNotNone(normal, "the window sets no WM_NORMAL_HINTS")
                self.assertTrue(normal.flags & Xutil.PMinSize and normal.flags & Xutil.PMaxSize,
                                f"WM_NORMAL_HINTS lack a minimum or maximum size (flags {normal.flags:#x})")
                width, height = game.geometry()[2:]
                self.assertEqual((normal.min_width, normal.min_height), (width, height), "minimum size")
                self.assertEqual((normal.max_width, normal.max_height), (width, height), "maximum size")


if __name__ == "__main__":
    unittest.main()
