# The page as a player in a browser tab sees it, at the run's device pixel ratio: the board in
# real pixels and crisp, the menu from the form resource, the two boxes beside the board, the
# ended panel, and a page that stays within its origin and its Content-Security-Policy.
import math
import unittest

import grid
import harness
import web_rig
from web_case import WebTestCase

# The menu as the form resource gives it: (caption, underlined letter, shortcut), None a line.
MENUS = [
    ("Game", "G", [("New", "N", "Ctrl+N"), None, ("Exit", "x", "Ctrl+X")]),
    ("Help", "", [("Info", "", ""), ("Instructions", "", "")]),
]
BOXES = [
    # Help entry, the box's lines
    (0, ["Glintorb", "by Ondrelle", "Use Y,X & Cursor"]),
    (1, ["Y = Left turn", "X = Right turn", "Cursor = Cursor", "Win or Loose disabled!"]),
]
# Per channel, for the rounding of 8-bit blends.
BLEND_TOLERANCE = 2


def black_blended_with_one_colour(pixel):
    """A board colour (white or a bubble's), black, or black blended with one colour: the
    same fraction of it in every channel, as along an outline's antialiased edges."""
    for colour in [*harness.PALETTE, harness.WHITE]:
        brightest = max(range(3), key=lambda channel: colour[channel])
        share = pixel[brightest] / colour[brightest]
        if share <= 1 + BLEND_TOLERANCE / 255 and all(
                abs(pixel[channel] - share * colour[channel]) <= BLEND_TOLERANCE for channel in range(3)):
            return True
    return False


def is_pure(pixel):
    return any(all(abs(pixel[channel] - colour[channel]) <= BLEND_TOLERANCE for channel in range(3))
               for colour in [*harness.PALETTE, harness.WHITE, (0, 0, 0)])


def wedge_tips():
    """Where the outer edges of two touching bubbles' outlines cross outside every other
    bubble: both edges meet in the pixels there (logical coordinates)."""
    outer = 10 + 1.5  # the circle and the outer half of its pen
    centres = [grid.centre(cell) for cell in grid.all_cells()]
    tips = []
    for index, (x0, y0) in enumerate(centres):
        for x1, y1 in centres[index + 1:]:
            distance = math.hypot(x1 - x0, y1 - y0)
            if distance >= 2 * outer:
                continue
            height = math.sqrt(outer * outer - distance * distance / 4)
            across = (-(y1 - y0) / distance * height, (x1 - x0) / distance * height)
            for sign in (1, -1):
                tip = ((x0 + x1) / 2 + sign * across[0], (y0 + y1) / 2 + sign * across[1])
                if all(math.hypot(tip[0] - x, tip[1] - y) >= outer - 0.01 for x, y in centres):
                    tips.append(tip)
    return tips


def ramps(shot, ratio, cursor):
    """Device pixels that are blends but not one pixel wide between pure pixels along a row,
    a column or a diagonal: a copy that scaled or smoothed widens edges into such ramps.
    Left out are the places where two edges meet in one pixel: the wedges' tips and the
    cursor's outline, whose corners and crossings the cursor tests look at."""
    corners = harness.cursor_points(cursor)
    left, right = min(x for x, _ in corners) - 4, max(x for x, _ in corners) + 4
    top, bottom = min(y for _, y in corners) - 4, max(y for _, y in corners) + 4
    tips = wedge_tips()
    found = []
    for y in range(1, shot.height - 1):
        for x in range(1, shot.width - 1):
            pixel = shot.pixel(x, y)
            if is_pure(pixel):
                continue
            logical = ((x + 0.5) / ratio, (y + 0.5) / ratio)
            if left <= logical[0] <= right and top <= logical[1] <= bottom:
                continue
            if any(math.hypot(logical[0] - tx, logical[1] - ty) < 1.5 for tx, ty in tips):
                continue
            if not any(is_pure(shot.pixel(x - dx, y - dy)) and is_pure(shot.pixel(x + dx, y + dy))
                       for dx, dy in ((1, 0), (0, 1), (1, 1), (1, -1))):
                found.append((x, y))
    return found


def overlaps(one, other):
    return (one["x"] < other["x"] + other["width"] and other["x"] < one["x"] + one["width"]
            and one["y"] < other["y"] + other["height"] and other["y"] < one["y"] + one["height"])


class PageTests(WebTestCase):
    def test_the_board_canvas_holds_156_by_155_css_pixels_in_real_device_pixels(self):
        game = self.session()
        box = game.canvas_box()
        self.assertEqual((box["width"], box["height"]), (harness.CLIENT_WIDTH, harness.CLIENT_HEIGHT),
                         "the canvas's size in CSS pixels")
        # The browser's own measure of the canvas's device pixels, taken afresh.
        measured = game.evaluate(f"""new Promise(done => new ResizeObserver(entries => {{
            const size = entries[0].devicePixelContentBoxSize[0];
            done([size.inlineSize, size.blockSize]);
        }}).observe(document.querySelector('{web_rig.CANVAS}'), {{box: 'device-pixel-content-box'}}))""")
        held = game.evaluate(f"[document.querySelector('{web_rig.CANVAS}').width,"
                             f" document.querySelector('{web_rig.CANVAS}').height]")
        self.assertEqual(game.evaluate("devicePixelRatio"), game.ratio)
        self.assertEqual(held, measured, "the canvas does not hold the device pixels it covers")
        for real, logical in zip(held, (harness.CLIENT_WIDTH, harness.CLIENT_HEIGHT)):
            self.assertLess(abs(real - logical * game.ratio), 1, f"{held} device pixels at ratio {game.ratio}")
        game.new_game()
        shot = game.board_device_shot()
        self.assertEqual((shot.width, shot.height), tuple(held), "the screen shows the board at another size")

    def test_every_board_pixel_is_a_board_colour_black_or_black_blended_with_one_colour(self):
        game = self.session()
        board = game.new_game()
        self.assertSettledBoard(board)
        shot = game.board_device_shot()
        blurred = [(x, y) for y in range(shot.height) for x in range(shot.width)
                   if not black_blended_with_one_colour(shot.pixel(x, y))]
        self.assertEqual(blurred[:10], [], f"{len(blurred)} of {shot.width * shot.height} device pixels at ratio "
                                           f"{game.ratio} are blurred; the first: "
                                           f"{[shot.pixel(*p) for p in blurred[:10]]}")
        widened = ramps(shot, game.ratio, board.cursor())
        self.assertEqual(widened[:10], [], f"{len(widened)} device pixels at ratio {game.ratio} are blends "
                                           f"wider than one pixel; the first: {[shot.pixel(*p) for p in widened[:10]]}")

    def test_the_menu_bar_shows_the_form_resources_menus_with_mnemonics_and_shortcuts(self):
        game = self.session()
        titles = game.menu_titles()
        self.assertEqual([(title["text"], title["mnemonic"]) for title in titles],
                         [(caption, letter) for caption, letter, _ in MENUS])
        for index, (caption, _, items) in enumerate(MENUS):
            with self.subTest(caption):
                entries = game.open_menu(index)
                shown = [None if entry["separator"] else (entry["text"], entry["mnemonic"], entry["shortcut"])
                         for entry in entries]
                self.assertEqual(shown, items)
                for entry in entries:
                    self.assertTrue(entry["separator"] or entry["box"]["width"] > 0, f"{entry} is not shown")
                game.keys("Escape")
                game.wait_for(web_rig.OPEN_POPUP + " < 0", what="the menu to close on Escape")

    def test_game_new_from_the_menu_deals_a_settled_board_at_once(self):
        ways = [
            ("with the mouse", lambda game: game.choose(0, 0)),
            ("by its mnemonics", lambda game: game.keys("alt+g", "n")),
        ]
        for name, choose in ways:
            with self.subTest(name), self.fresh_session() as game:
                mark = game.drawn()
                choose(game)
                game.wait_idle(mark, at_least=1)
                self.assertEqual(game.evaluate(web_rig.OPEN_POPUP), -1, "the menu stayed open")
                first = game.board()
                self.assertSettledBoard(first, f"after Game > New {name}")
                self.assertEqual(first.cursor(), grid.START)
                # The keys are the game's again: the cursor follows them.
                game.move_cursor(grid.START, (2, 3, True))
                mark = game.drawn()
                choose(game)
                game.wait_idle(mark, at_least=1)
                second = game.board()
                self.assertSettledBoard(second, f"after a second Game > New {name}")
                self.assertEqual(second.cursor(), (2, 3, True))
                self.assertNotEqual(second.colours, first.colours, "Game > New dealt the same board")

    def test_both_boxes_open_beside_the_board_and_the_game_takes_keys_while_they_are_open(self):
        game = self.session()
        board = game.new_game()
        here = grid.START
        opened = []
        for item, lines in BOXES:
            with self.subTest(f"Help entry {item}"):
                box = game.open_help(item)
                opened.append(box)
                self.assertEqual(sorted(game.boxes()), sorted(opened), "each Help command opens a box of its own")
                shown = game.box_texts(box)
                self.assertEqual(shown["title"], "Glintorb")
                self.assertEqual(shown["lines"], lines)
                self.assertTrue(all("\n" not in line and "\r" not in line for line in shown["lines"]))
                self.assertTrue(shown["focused"], "the box does not have the keys when it opens")
                where = game.box_rect(box)
                for name, selector in (("the board", web_rig.CANVAS), ("the menu bar", web_rig.MENU_BAR)):
                    self.assertFalse(overlaps(where, game.rect(selector)), f"the box covers {name}: {where}")
                # A click on the board, and the keys go to the game with the box still open.
                game.focus()
                goal = grid.MOVES["Down"](grid.MOVES["Right"](here))
                game.move_cursor(here, goal)
                here = goal
                self.assertIn(box, game.boxes(), "the box closed when the board was clicked")
                after = game.board()
                self.assertEqual(after.colours, board.colours, "the cursor keys changed the bubbles")
        # Enter on a box closes it.
        for box in reversed(opened):
            game.dismiss(box)
        self.assertEqual(game.boxes(), [])
        self.assertEqual(game.printed_lines(), [])

    def test_exit_shows_the_ended_panel_whose_button_starts_the_game_again(self):
        ways = [
            ("Ctrl+X", lambda game: game.keys("ctrl+x")),
            ("Game > Exit", lambda game: game.choose(0, 1)),
        ]
        for name, end in ways:
            for boxes in ([], [0, 1]):
                with self.subTest(f"{name}, help boxes opened: {boxes}"), self.fresh_session() as game:
                    game.new_game()
                    for item in boxes:
                        game.open_help(item)
                    game.focus()
                    end(game)
                    self.assertEndsCleanly(game)
                    panel = game.evaluate(f"document.querySelector('{web_rig.ENDED}').innerText")
                    self.assertIn("Glintorb has ended", panel)
                    self.assertIsNone(game.rect(web_rig.CANVAS), "the board still shows after the end")
                    self.assertEqual(game.boxes(), [], "a box stayed open after the end")
                    # Keys do nothing once the game has ended.
                    game.keys("ctrl+n", "x")
                    self.assertTrue(game.ended())
                    game.click(web_rig.START_AGAIN)
                    game.wait_ready()
                    self.assertSettledBoard(game.new_game(), "after starting again")

    def test_no_request_leaves_the_pages_origin_and_nothing_breaks_its_policy(self):
        game = self.session()
        game.new_game()
        game.keys("Right", "x", "Down", "y", "space")
        for item, _ in BOXES:
            game.open_help(item)
        game.focus()
        game.keys("ctrl+x")
        game.wait_exit()
        game.click(web_rig.START_AGAIN)
        game.wait_ready()
        game.new_game()
        requests = game.requests()
        self.assertIn(game.origin + "/", requests, "the page's own load was not seen")
        outside = [url for url in requests if not url.startswith(game.origin + "/")]
        self.assertEqual(outside, [], "requests that left the page's origin")
        self.assertEqual(game.evaluate("__glintorbWatch.violations"), [], "Content-Security-Policy violations")
        said = [line for line in game.printed_lines() if "Content Security Policy" in line or "Refused" in line]
        self.assertEqual(said, [], "the console reports the policy")
        self.assertEqual(game.printed_lines(), [])
        self.assertIn("/", game.server.requested, "the page was not served by the test's server")
        # The policy was in force all along: an inline script put into the page is refused, and seen.
        game.evaluate("(() => { const script = document.createElement('script');"
                      " script.textContent = 'window.inlineScriptRan = true;';"
                      " document.head.appendChild(script); })()")
        game.wait_for("__glintorbWatch.violations.length > 0", what="the refused inline script's policy violation")
        self.assertFalse(game.evaluate("!!window.inlineScriptRan"), "an inline script ran: no policy was in force")


if __name__ == "__main__":
    unittest.main()
