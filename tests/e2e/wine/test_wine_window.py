# The game's window as Windows makes it, seen under Wine with a window manager: its size at
# the screen's DPI, its menus, a new game from the menu, every cascade pass on the screen once
# in the board's colours, the help boxes' captions and lines with the game playing on behind
# them, and a board of nothing but its own colours.
import os
import re
import subprocess
import time
import unittest

from Xlib import X

import grid
import harness
from e2e_case import GameTestCase
from managed_session import overlap
from test_desktop_window import MWM_DECOR_ALL, MWM_DECOR_MAXIMIZE, MWM_FUNC_ALL, MWM_FUNC_MAXIMIZE, \
    MWM_HINTS_DECORATIONS, MWM_HINTS_FUNCTIONS, offers, separator_problems
from passes import new_game_passes_that_change, picture_changes
from screen import text_rows
from test_help_boxes import PLACES, side_of
from x_driver import XDriver

BLACK = (0, 0, 0)
BOARD_COLOURS = set(harness.PALETTE) | {harness.WHITE, BLACK}

# Help item, and the lines its box shows.
BOXES = [
    (0, ["Glintorb", "by Ondrelle", "Use Y,X & Cursor"]),
    (1, ["Y = Left turn", "X = Right turn", "Cursor = Cursor", "Win or Loose disabled!"]),
]

def window_texts(game):
    """What Windows holds for the visible windows captioned Glintorb, read from the Windows
    side: {window class: [(control class, its lines)]}."""
    helper = os.environ.get("GLINTORB_WINDOW_TEXT", "")
    result = subprocess.run(game.launcher.command(helper, ["Glintorb"]), env=game.game_environment(),
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, f"no window captioned Glintorb found: {result.stdout}{result.stderr}"
    windows, controls = {}, None
    for line in result.stdout.splitlines():
        if line.startswith("window "):
            kind = line.split(" ", 2)[2].rsplit(": ", 1)[0]
            controls = windows.setdefault(kind, [])
        elif line.startswith("control "):
            kind, text = line[len("control "):].split(": ", 1)
            controls.append((kind, [text]))
        elif line.startswith("    "):
            controls[-1][1].append(line[4:])
    return windows


# As on Linux, with a narrower screen where neither side has room (Windows's boxes at 192 DPI
# are narrower than twice theirs at 96), and where the game opens on a 1280 x 1024 screen:
# near the middle, where Windows would put an ownerless box.
BOX_PLACES = [place for place in PLACES if place[3] != "below"] + [
    ("on a screen too narrow for either side", (360, 600), (100, 100), "below"),
    ("where it opens", (1280, 1024), None, "right"),
]


def frame(game, window_id):
    """(x, y, width, height) of a window with the window manager's frame around it."""
    window = game.display.create_resource_object("window", window_id)
    while (parent := window.query_tree().parent).id != game.root.id:
        window = parent
    geometry = window.get_geometry()
    return geometry.x, geometry.y, geometry.width + 2 * geometry.border_width, geometry.height + 2 * geometry.border_width


def column_groups(picture, rows, gap):
    """(first, last) columns of the runs of dark pixels across the given rows."""
    return harness.dark_runs([any(harness.is_dark(picture.pixel(x, y)) for y in range(rows[0], rows[1] + 1))
                              for x in range(picture.width)], gap=gap)


def crisp_problems(shot):
    stray = {}
    for y in range(shot.height):
        for x in range(shot.width):
            pixel = shot.pixel(x, y)
            if pixel not in BOARD_COLOURS:
                stray.setdefault(pixel, (x, y))
    return [f"{pixel} first at {place}" for pixel, place in sorted(stray.items())[:10]]


class WineWindowTests(GameTestCase):
    def test_the_window_is_a_fixed_board_sized_client_area_below_the_menu_bar(self):
        game = self.session()
        scale = game.scale
        x, y, width, height = game.geometry()
        self.assertEqual(width, harness.CLIENT_WIDTH * scale, "client width")
        # Before the first game the client area is bare: the rows of the background from the
        # bottom up are the client area's, the menu bar above them is not.
        shot = game.window_shot()
        bare = 0
        while bare < shot.height and shot.crop(0, shot.height - 1 - bare, width, 1).only(harness.BACKGROUND):
            bare += 1
        self.assertEqual(bare, harness.CLIENT_HEIGHT * scale, "client height")
        bar = shot.crop(0, 0, width, height - bare)
        titles = column_groups(bar, (0, bar.height - 1), game.launcher.letter_gap() * scale)
        self.assertEqual(len(titles), 2, f"expected the titles Game and Help in the menu bar, found {titles}")

        window = game.window
        self.assertEqual(window.get_wm_name(), "Glintorb")
        normal = window.get_wm_normal_hints()
        self.assertEqual((normal.min_width, normal.min_height, normal.max_width, normal.max_height),
                         (width, height, width, height), "a fixed size")
        motif = window.get_full_property(game.display.intern_atom("_MOTIF_WM_HINTS"), X.AnyPropertyType)
        self.assertIsNotNone(motif, "no _MOTIF_WM_HINTS: a window manager offers everything")
        hints = list(motif.value) + [0] * (5 - len(motif.value))
        self.assertFalse(offers(hints, 1, MWM_HINTS_FUNCTIONS, MWM_FUNC_ALL, MWM_FUNC_MAXIMIZE), f"maximise in {hints}")
        self.assertFalse(offers(hints, 2, MWM_HINTS_DECORATIONS, MWM_DECOR_ALL, MWM_DECOR_MAXIMIZE),
                         f"a maximise button in {hints}")
        extents = window.get_full_property(game.display.intern_atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
        self.assertTrue(extents is not None and extents.value[2] > 0, "the window manager gave the window no caption")
        state = window.get_full_property(game.display.intern_atom("_NET_WM_STATE"), X.AnyPropertyType)
        skipped = {game.display.intern_atom(name) for name in ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER")}
        self.assertFalse(state is not None and skipped & set(state.value), "the window keeps out of the taskbar")

    def test_the_menus_hold_new_and_exit_with_their_shortcuts_and_info_and_instructions(self):
        game = self.session()
        scale = game.scale
        menu, picture, entries = game.open_menu(0)
        self.assertEqual(len(entries), 2, f"expected New and Exit in the Game menu, found rows {entries}")
        self.assertEqual(separator_problems(picture, entries, scale), [], f"the Game menu's rows: {entries}")
        # Each item: its name, then apart from it its shortcut; both shortcuts begin with the
        # same "Ctrl+" in one column.
        shortcuts = []
        for rows in entries:
            groups = column_groups(picture, rows, 6 * scale)
            self.assertEqual(len(groups), 2, f"expected a name and a shortcut on rows {rows}, found {groups}")
            shortcuts.append(groups[1])
        self.assertEqual(shortcuts[0][0], shortcuts[1][0], "the shortcuts do not start in one column")
        common = min(last - first for first, last in shortcuts) + 1 - 8 * scale
        self.assertGreater(common, 10 * scale, f"shortcuts too short for Ctrl+: {shortcuts}")
        starts = [picture.crop(shortcuts[0][0], rows[0], common, rows[1] - rows[0] + 1) for rows in entries]
        self.assertEqual(entries[0][1] - entries[0][0], entries[1][1] - entries[1][0], "rows of unequal height")
        self.assertTrue(starts[0] == starts[1], "the shortcuts do not both begin with the same Ctrl+")
        game.keys(*game.launcher.menu_leaving_keys())
        deadline = time.monotonic() + harness.START_TIMEOUT
        while menu in [w[0] for w in game.top_windows()]:
            self.assertLess(time.monotonic(), deadline, "the Game menu did not close on Escape")
            time.sleep(0.05)

        menu, picture, entries = game.open_menu(1)
        self.assertEqual(len(entries), 2, f"expected Info and Instructions in the Help menu, found rows {entries}")
        for rows in entries:
            groups = column_groups(picture, rows, 6 * scale)
            self.assertEqual(len(groups), 1, f"a Help item with a shortcut or more on rows {rows}: {groups}")

    def test_the_menus_look_as_a_plain_win32_menu_of_their_items_does(self):
        # The Windows floor builds its menus by hand with the items' texts ("&New\tCtrl+N",
        # a separator, "E&xit\tCtrl+X"; "Info", "Instructions"): drawn by the same Wine at
        # the same DPI, the game's must show the very same pixels.
        reference = os.environ.get("GLINTORB_MENU_REFERENCE", "")
        self.assertTrue(os.access(reference, os.X_OK), f"GLINTORB_MENU_REFERENCE must name the floor, not {reference!r}")
        pictures = {}
        for name, program in [("game", self.program), ("plain menu", reference)]:
            with harness.Session(program) as game:
                x, y, width, height = game.geometry()
                shown = [game.window_shot().crop(0, 0, width, height - harness.CLIENT_HEIGHT * game.scale)]
                for title in (0, 1):
                    menu, picture, entries = game.open_menu(title)
                    shown.append(picture)
                    game.keys(*game.launcher.menu_leaving_keys())
                    deadline = time.monotonic() + harness.START_TIMEOUT
                    while menu in [w[0] for w in game.top_windows()]:
                        self.assertLess(time.monotonic(), deadline, "the menu did not close on Escape")
                        time.sleep(0.05)
                pictures[name] = shown
        for index, part in enumerate(["the menu bar", "the Game menu", "the Help menu"]):
            game, plain = pictures["game"][index], pictures["plain menu"][index]
            self.assertEqual((game.width, game.height), (plain.width, plain.height), f"the size of {part}")
            self.assertTrue(game == plain, f"{part} differs from a plain menu of the same items")

    def test_a_new_game_from_the_menu_and_from_ctrl_n_deals_a_settled_board(self):
        def from_menu(game):
            menu, picture, entries = game.open_menu(0)
            game.click(menu, picture.width // 2, sum(entries[0]) // 2)

        def from_key(game):
            game.keys("ctrl+n")

        for name, deal in [("Game > New", from_menu), ("Ctrl+N", from_key)]:
            with self.subTest(name), self.fresh_session() as game:
                for round in range(2):
                    mark = game.drawn()
                    deal(game)
                    game.wait_idle(mark, at_least=1)
                    board = game.board()
                    self.assertSettledBoard(board, f"after {name}, game {round + 1}")
                    self.assertEqual(board.cursor(), grid.START)

    def test_every_pass_of_a_cascade_reaches_the_screen_each_picture_in_the_boards_colours(self):
        # Each pass shows once, neither more nor less (the table of behaviours asks at least
        # once), and no picture is blended: Windows draws the board's colours alone.
        game = XDriver(self.program).start_for(self)
        game.new_game()
        made_total = shown_total = 0
        for cascade in range(5):
            made, before, pictures = game.watch_cascade()
            # The last pass of a new game finds the board still: it can show nothing new.
            made_total += new_game_passes_that_change(made)
            shown_total += picture_changes(before, pictures)
            for picture in pictures:
                self.assertEqual(crisp_problems(picture), [], "a picture during a cascade shows other colours")
        print(f"passes shown / passes made: {shown_total} / {made_total}")
        self.assertEqual(shown_total, made_total, "passes made that never reached the screen")

    def test_each_help_box_shows_its_caption_and_lines_and_the_game_plays_on_behind_it(self):
        for item, lines in BOXES:
            with self.subTest(lines[0]), self.fresh_session() as game:
                board = game.new_game()
                box = game.open_help(item)
                self.assertEqual(len(game.boxes()), 1, "one box captioned Glintorb")
                box_window = game.display.create_resource_object("window", box)
                self.assertEqual(box_window.get_wm_name(), "Glintorb", "the box's caption")
                texts = window_texts(game)
                self.assertIn("#32770", texts, f"no message box among {texts}")
                shown = [text for kind, text in texts["#32770"] if kind == "Static" and text != [""]]
                self.assertEqual(shown, [lines], "the box's lines")
                self.assertIn(("Button", ["OK"]), texts["#32770"], "the box's button")
                picture = game.grab(*game.geometry(box_window))
                # At 96 DPI three clean rows are all that part two of Windows's lines.
                self.assertEqual(len(text_rows(picture, game.scale, gap=2 + game.scale)), len(lines),
                                 "rows of text the box shows")

                # Behind the open box: a cursor key, a turn, New game and Exit.
                game.focus()
                spot = grid.turn_spot(board.colours, grid.START, False, True, completes_line=False)
                game.move_cursor(grid.START, spot)
                mark = game.drawn()
                game.keys("x")
                game.wait_idle(mark, at_least=1)
                after = game.board()
                self.assertEqual(after.colours, grid.turned(board.colours, spot, True), "the turn behind the box")
                dealt = game.new_game()
                self.assertNotEqual(dealt.colours, after.colours, "Ctrl+N dealt no new board behind the box")
                self.assertEqual(game.boxes(), [box], "the box should still be open")
                game.keys("ctrl+x")
                self.assertEndsCleanly(game)

    def test_help_boxes_open_beside_the_game_on_the_side_with_room_each_in_a_place_of_its_own(self):
        scale = harness.Session(self.program).scale
        for place, (width, height), corner, side in BOX_PLACES:
            screen = f"{width * scale}x{height * scale}x24"
            with self.subTest(f"the game {place} on a {screen} screen"), self.fresh_session(screen=screen) as game:
                if corner is not None:
                    x, y = corner[0] * scale, corner[1] * scale
                    game.xdotool("windowmove", str(game.window_id), str(x), str(y))
                    deadline = time.monotonic() + harness.START_TIMEOUT
                    while game.geometry()[:2] != (x, y):
                        self.assertLess(time.monotonic(), deadline, f"the game's window did not move to {x}, {y}")
                        time.sleep(0.05)
                game_frame = frame(game, game.window_id)
                frames = []
                for item in (0, 1, 0):
                    box = game.open_help(item, move_away=False)
                    frames.append(frame(game, box))
                    self.assertEqual(side_of(frames[-1], game_frame), side,
                                     f"the box at {frames[-1]}, the game's window at {game_frame}")
                    bx, by, bwidth, bheight = frames[-1]
                    self.assertTrue(0 <= bx and bx + bwidth <= width * scale and 0 <= by
                                    and by + bheight <= height * scale, f"the box at {frames[-1]} leaves the screen")
                    game.focus()
                self.assertEqual(len({box_frame[:2] for box_frame in frames}), len(frames),
                                 f"boxes hide each other exactly: {frames}")
                self.assertFalse(any(overlap(box_frame, game_frame) for box_frame in frames),
                                 f"a box covers the game's window: {frames}")

    def test_the_help_boxes_are_made_by_the_common_controls_of_version_6(self):
        # Those draw a box's button in the system's visual style; the Windows 95 style is
        # user32's own. Wine names each library it loads, from where.
        game = self.session(environment={"WINEDEBUG": "+loaddll"})
        game.open_help(0)
        version_6 = re.compile(r"Loaded L\".*\\\\winsxs\\\\[^\"]*common-controls[^\"]*_6\.0\.[^\"]*\\\\comctl32\.dll\"",
                               re.IGNORECASE)
        loaded = [line for line in game.wine_log(wait=1).splitlines() if "comctl32" in line.lower()]
        self.assertTrue(any(version_6.search(line) for line in loaded),
                        f"no Common Controls 6 loaded with the box open; of comctl32: {loaded}")

    def test_space_presses_a_help_boxs_ok_button_and_leaves_the_board_alone(self):
        # As in every Windows message box; the Info box's "Y,X & Cursor" holds an ampersand
        # before a space, which the dialog manager would take for the mnemonic of Space.
        for item, lines in BOXES:
            with self.subTest(lines[0]), self.fresh_session() as game:
                board = game.new_game()
                box = game.open_help(item)
                game.focus(box)
                game.keys("space")
                deadline = time.monotonic() + harness.START_TIMEOUT
                while box in game.boxes():
                    self.assertLess(time.monotonic(), deadline, "the box did not close on Space")
                    time.sleep(0.05)
                self.assertEqual(game.board().colours, board.colours, "Space turned the board too")

    def test_every_board_pixel_is_a_board_colour_or_black(self):
        game = self.session()
        for round, goal in enumerate([(2, 3, False), (3, 4, True), (2, 5, False)]):
            board = game.new_game()
            self.assertEqual(crisp_problems(board.shot), [], f"colours other than the board's, game {round + 1}")
            game.move_cursor(board.cursor(), goal)
            self.assertEqual(crisp_problems(game.settle()), [], "colours other than the board's, cursor moved")


if __name__ == "__main__":
    unittest.main()
