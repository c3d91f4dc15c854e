# Touch play on an emulated phone or tablet (GLINTORB_WEB_DEVICE): the board grows and stays
# crisp, a tap moves the cursor, the turn buttons turn the way their icons say, taps wait
# through a cascade among the keys, and the browser's own gestures stay off the game.
import contextlib
import unittest

import grid
import harness
import touch_rig
import web_rig
from test_web_cascade import ATTEMPTS, kept_pictures
from web_case import WebTestCase, page_folder

BOARD_WIDTH = 156
SMALLEST_TARGET = 44


def overlap(a, b):
    return (a["x"] < b["x"] + b["width"] and b["x"] < a["x"] + a["width"]
            and a["y"] < b["y"] + b["height"] and b["y"] < a["y"] + a["height"])


def inside(box, width, height):
    return box["x"] >= 0 and box["y"] >= 0 and box["x"] + box["width"] <= width and box["y"] + box["height"] <= height


class TouchCase(WebTestCase):
    device = None  # the run's device (GLINTORB_WEB_DEVICE) unless a class names one

    def touch_session(self, shape=None):
        game = touch_rig.TouchGame(page_folder(), shape or touch_rig.device(self.device))
        return game.start_for(self)

    def assertCursor(self, game, cursor, what):
        game.poll(lambda shot: harness.Board(shot).cursor() == cursor, what=f"the cursor at {cursor} {what}")


class TouchLayoutTests(TouchCase):
    def check_layout(self, game, upright):
        shape = game.shape
        state = game.evaluate("""(() => {
            const canvas = document.querySelector('#board');
            const box = canvas.getBoundingClientRect();
            return {css: box.width, cssHeight: box.height, device: canvas.width, deviceHeight: canvas.height,
                    ratio: devicePixelRatio, width: innerWidth, height: innerHeight,
                    sideways: document.documentElement.scrollWidth - innerWidth};
        })()""")
        where = f"on {shape['width']} x {shape['height']} at scale {shape['scale']}"
        self.assertAlmostEqual(state["ratio"], shape["scale"], msg=where)
        self.assertLessEqual(state["css"], 4 * BOARD_WIDTH, where)
        if shape["width"] < 600 and upright:
            self.assertGreaterEqual(state["css"], 0.8 * state["width"], f"the board fills too little {where}")
        if min(shape["width"], shape["height"]) >= 600:
            self.assertGreaterEqual(state["css"], 2 * BOARD_WIDTH, f"the board stays small {where}")
        # Drawn in device pixels, not scaled: as many as the CSS box covers.
        self.assertLessEqual(abs(state["device"] - state["css"] * state["ratio"]), 1, f"not crisp {where}: {state}")
        self.assertLessEqual(abs(state["deviceHeight"] - state["cssHeight"] * state["ratio"]), 1, where)
        self.assertLessEqual(state["sideways"], 0, f"the page scrolls sideways {where}")
        board = game.canvas_box()
        for name in touch_rig.TURN_BUTTONS:
            button = game.button_rect(name)
            self.assertIsNotNone(button, name)
            self.assertGreaterEqual(min(button["width"], button["height"]), SMALLEST_TARGET, f"{name} {where}")
            self.assertTrue(inside(button, state["width"], state["height"]), f"{name} leaves the screen {where}")
            self.assertFalse(overlap(button, board), f"{name} lies over the board {where}")

    def test_the_board_grows_and_stays_crisp_upright_and_lying_with_the_buttons_beside_it(self):
        game = self.touch_session()
        upright = game.shape
        self.check_layout(game, upright=True)
        game.new_game()
        lying = dict(upright, width=upright["height"], height=upright["width"])
        game.turn_to(lying)
        self.check_layout(game, upright=False)
        # Drawn anew at the new size: still a whole, settled board.
        self.assertSettledBoard(game.settled_board(), "after turning the device")


class TapTests(TouchCase):
    def test_a_tap_on_each_triangle_moves_the_cursor_there(self):
        game = self.touch_session()
        game.new_game_by_touch()
        # Every position, in an order where each is far from the one before.
        cursors = grid.valid_cursors()
        order = cursors[::2] + cursors[1::2][::-1]
        for cursor in order:
            game.tap_triangle(cursor)
            self.assertCursor(game, cursor, "after a tap on its centroid")
        self.assertSettledBoard(game.settled_board(), "after the taps")

    def test_taps_during_a_cascade_wait_until_it_is_over_then_go_in_order_among_keys(self):
        first, second = (2, 3, True), (4, 6, False)
        # Taps put the cursor anywhere; arrow keys step from wherever the tap before left it.
        expected = [grid.START, first, grid.MOVES["Right"](first), second, grid.MOVES["Down"](second)]
        for attempt in range(ATTEMPTS):
            with self.fresh_touch_session() as game:
                game.new_game()
                start = game.evaluate("__glintorbWatch.pictures.length")
                game.evaluate("__glintorbWatch.keep = 400")
                game.bridge.request("keys", keys=["ctrl+n"])
                game.touches({"tap": game.triangle_point(first)}, {"key": "Right"},
                             {"tap": game.triangle_point(second)}, {"key": "Down"})
                game.wait_idle(at_least=1)
                boards = [harness.Board(shot) for shot in self.kept(game, start)]
                falling = [index for index, board in enumerate(boards) if "empty" in board.colours.values()]
                if len(falling) < 3:
                    continue
                self.assertEqual([boards[index].cursor() for index in falling], [grid.START] * len(falling),
                                 "a tap or key moved the cursor while the cascade fell")
                seen = []
                for board in boards[falling[-1]:]:
                    if board.cursor() is not None and (not seen or seen[-1] != board.cursor()):
                        seen.append(board.cursor())
                walk = iter(expected)
                self.assertTrue(all(cursor in walk for cursor in seen), f"the cursor went {seen}, not along {expected}")
                self.assertEqual(seen[-1], expected[-1], "the taps and keys did not end where they lead in order")
                self.assertSettledBoard(game.settled_board(), "after the taps and keys")
                return
        self.fail(f"no New game in {ATTEMPTS} had a cascade long enough to tap into")

    def fresh_touch_session(self):
        return contextlib.closing(self.touch_session())

    def kept(self, game, start):
        ratio = game.board_ratio()
        count = game.evaluate("__glintorbWatch.pictures.length")
        return [web_rig.logical_shot(web_rig.device_shot(game.evaluate(f"__glintorbWatch.picture({index})")), ratio)
                for index in range(start, count)]


class TurnButtonTests(TouchCase):
    # The icon's arrow, from its tail to its head (marker-end), on screen: the sign of the
    # area it sweeps around its own middle, positive clockwise (y grows downwards).
    ICON_TURN = """(name => {
        const button = [...document.querySelectorAll('button')].find(b => b.getAttribute('aria-label') === name);
        const arrow = button.querySelector('path[marker-end]');
        const matrix = arrow.getScreenCTM();
        const length = arrow.getTotalLength();
        const points = [];
        for (let step = 0; step <= 32; step++) {
            const p = arrow.getPointAtLength(length * step / 32);
            points.push([matrix.a * p.x + matrix.c * p.y + matrix.e, matrix.b * p.x + matrix.d * p.y + matrix.f]);
        }
        const mx = points.reduce((s, p) => s + p[0], 0) / points.length;
        const my = points.reduce((s, p) => s + p[1], 0) / points.length;
        let swept = 0;
        for (let i = 1; i < points.length; i++)
            swept += (points[i - 1][0] - mx) * (points[i][1] - my) - (points[i - 1][1] - my) * (points[i][0] - mx);
        return swept;
    })"""

    def test_each_turn_button_turns_the_way_its_icon_points(self):
        game = self.touch_session()
        names = game.evaluate("""[...document.querySelectorAll('button')]
            .filter(b => b.getClientRects().length && /^Turn /.test(b.getAttribute('aria-label') || ''))
            .map(b => b.getAttribute('aria-label'))""")
        self.assertEqual(sorted(names), sorted(touch_rig.TURN_BUTTONS), "the turn buttons' accessible names")
        board = game.new_game_by_touch()
        here = board.cursor()
        for name, clockwise in touch_rig.TURN_BUTTONS.items():
            swept = game.evaluate(f"{self.ICON_TURN}({web_rig.json.dumps(name)})")
            self.assertEqual(swept > 0, clockwise, f"the icon of {name!r} points the other way")
            for up in (False, True):
                with self.subTest(button=name, up=up):
                    spot = grid.turn_spot(board.colours, here, up, clockwise, completes_line=False)
                    self.assertIsNotNone(spot, board.describe())
                    game.tap_triangle(spot)
                    self.assertCursor(game, spot, "after a tap")
                    mark = game.drawn()
                    game.press(name)
                    # A turn costs one resolution cycle, drawn, even with nothing to remove.
                    game.wait_idle(mark, at_least=1)
                    after = game.settled_board()
                    expected = grid.turned(board.colours, spot, clockwise)
                    self.assertEqual(after.colours, expected,
                                     f"{name} did not turn {'clockwise' if clockwise else 'counter-clockwise'}"
                                     f"\nbefore:\n{board.describe()}\nafter:\n{after.describe()}")
                    self.assertEqual(after.cursor(), spot)
                    board, here = after, spot


class GestureTests(TouchCase):
    def test_taps_double_taps_long_presses_swipes_and_pinches_leave_the_page_as_it_was(self):
        game = self.touch_session()
        game.bridge.request("addInitScript", source=touch_rig.CONTEXT_MENU_WATCH)
        game.bridge.request("reload", timeout=web_rig.START_TIMEOUT)
        game.wait_ready()
        game.new_game()
        # Room to scroll down, so that a swipe that scrolled would show.
        game.evaluate("(() => { const room = document.createElement('div'); room.style.height = '3000px';"
                      " document.body.appendChild(room); return true; })()")
        board = game.canvas_box()
        x, y = game.triangle_point((3, 4, False))
        button = game.button_rect("Turn clockwise")
        bx, by = button["x"] + button["width"] / 2, button["y"] + button["height"] / 2
        for what, (px, py) in (("board", (x, y)), ("button", (bx, by))):
            with self.subTest(on=what):
                game.touches(
                    # A double tap.
                    {"type": "touchStart", "points": [[px, py]]}, {"type": "touchEnd"}, {"pause": 60},
                    {"type": "touchStart", "points": [[px, py]]}, {"type": "touchEnd"}, {"pause": 400},
                    # A long press.
                    {"type": "touchStart", "points": [[px, py]]}, {"pause": 1200}, {"type": "touchEnd"},
                    {"pause": 100},
                    # A swipe sideways and one upwards.
                    {"type": "touchStart", "points": [[px, py]]},
                    *[{"type": "touchMove", "points": [[px - 8 * step, py]]} for step in range(1, 12)],
                    {"type": "touchEnd"}, {"pause": 100},
                    {"type": "touchStart", "points": [[px, py]]},
                    *[{"type": "touchMove", "points": [[px, py - 10 * step]]} for step in range(1, 12)],
                    {"type": "touchEnd"}, {"pause": 400})
                game.wait_idle()
                state = game.page_state()
                self.assertEqual(state, {"zoom": 1, "scrollX": 0, "scrollY": 0, "selected": "", "sideways": state["sideways"],
                                         "menus": 0}, f"a gesture on the {what} reached the browser")
                self.assertLessEqual(state["sideways"], 0)
        # A pinch on the board zooms nothing either.
        cx, cy = board["x"] + board["width"] / 2, board["y"] + board["height"] / 2
        game.touches({"type": "touchStart", "points": [[cx - 20, cy], [cx + 20, cy]]},
                     *[{"type": "touchMove", "points": [[cx - 20 - 6 * s, cy], [cx + 20 + 6 * s, cy]]} for s in range(1, 12)],
                     {"type": "touchEnd"}, {"pause": 400})
        self.assertEqual(game.page_state()["zoom"], 1, "a pinch on the board zoomed the page")
        self.assertSettledBoard(game.settled_board(), "after the gestures")
        game.check_running()

    def test_bad_touches_lose_nothing_and_never_leave_a_half_turned_board(self):
        game = self.touch_session()
        game.new_game()
        box = game.canvas_box()
        a, b = game.triangle_point((1, 2, False)), game.triangle_point((5, 5, True))
        cases = [
            ("two fingers at once: the cursor goes to one of them",
             [{"type": "touchStart", "points": [a, b]}, {"type": "touchEnd"}], {(1, 2, False), (5, 5, True)}),
            ("a tap that starts on the board and ends off it",
             [{"type": "touchStart", "points": [a]},
              *[{"type": "touchMove", "points": [[a[0], a[1] + 60 * s]]} for s in range(1, 10)], {"type": "touchEnd"}],
             {(1, 2, False)}),
            ("a tap on the board's very edge",
             [{"tap": [box["x"] + 0.5, box["y"] + box["height"] - 0.5]}], {(0, 7, True)}),
            ("a touch the browser cancels",
             [{"type": "touchStart", "points": [b]}, {"type": "touchCancel"}], {(5, 5, True)}),
        ]
        for what, steps, allowed in cases:
            with self.subTest(what):
                game.touches(*steps)
                shown = game.settled_board()
                self.assertIn(shown.cursor(), allowed, what)
                self.assertSettledBoard(shown, what)
        # Taps and turns while a box is open go to the game.
        game.choose(1, 0)
        game.tap_triangle((2, 0, True))
        self.assertCursor(game, (2, 0, True), "after a tap with a box open")
        self.assertEqual(len(game.boxes()), 1, "the tap closed the box")
        # 500 taps in a second: all of them handled, the last one's cursor shown.
        cursors = grid.valid_cursors()
        taps = [cursors[(7 * index) % len(cursors)] for index in range(500)]
        game.touches(*[step for cursor in taps for step in ({"tap": game.triangle_point(cursor)},)])
        self.assertCursor(game, taps[-1], "after 500 taps")
        self.assertSettledBoard(game.settled_board(), "after 500 taps")
        game.check_running()


class BoxTests(TouchCase):
    def test_a_whole_game_by_touch_with_the_boxes_below_the_board_inside_the_screen(self):
        game = self.touch_session()
        board = game.new_game_by_touch()
        for item in (0, 1):
            with self.subTest(box=item):
                before = set(game.boxes())
                game.tap_rect(game.rects(web_rig.MENU_TITLES)[1])
                game.wait_for(f"{web_rig.OPEN_POPUP} === 1", what="the Help menu to open")
                game.tap_rect(game.menu_entries(1)[item]["box"])
                game.wait_for(f"document.querySelectorAll('{web_rig.BOXES}').length > {len(before)}", what="a box")
                number = [box for box in game.boxes() if box not in before][0]
                rect = game.box_rect(number)
                width, height = game.evaluate("[innerWidth, innerHeight]")
                self.assertTrue(inside(rect, width, height), f"the box leaves the screen: {rect}")
                self.assertFalse(overlap(rect, game.canvas_box()), "the box lies over the board")
                text = game.evaluate(f"(b => [b.scrollWidth, b.clientWidth])({game._box(number)})")
                self.assertLessEqual(text[0], text[1], "the box's text does not fit its width")
                ok = game.evaluate(f"""(b => {{ const r = b.querySelector('.message-box-ok').getBoundingClientRect();
                    return {{x: r.x, y: r.y, width: r.width, height: r.height}}; }})({game._box(number)})""")
                game.tap_rect(ok)
                game.wait_for(f"!{game._box(number)}", what="the box to close on a tap of OK")
        # Play on by touch: move, turn, and the board settles.
        here = board.cursor()
        spot = grid.turn_spot(board.colours, here, False, True, completes_line=True) or \
            grid.turn_spot(board.colours, here, True, True, completes_line=False)
        game.tap_triangle(spot)
        self.assertCursor(game, spot, "after a tap")
        game.press("Turn clockwise")
        self.assertSettledBoard(game.settled_board(), "after a turn by touch")
        self.assertEqual(game.page_state()["sideways"] <= 0, True, "the page scrolls sideways")
        note = game.evaluate("document.getElementById('tab-note').textContent")
        self.assertNotIn("Ctrl", note, "the note speaks of keys on a touch screen")
        game.check_running()


class HomeScreenTests(TouchCase):
    def test_the_app_installs_from_a_phone_with_an_id_a_maskable_icon_and_an_apple_touch_icon(self):
        game = self.touch_session()
        manifest = game.bridge.request("appManifest")
        self.assertEqual(manifest["errors"], [], "Chromium finds faults in the manifest")
        data = web_rig.json.loads(manifest["data"])
        self.assertIn("id", data)
        self.assertEqual(data["display"], "standalone")
        maskable = [icon for icon in data["icons"] if "maskable" in icon.get("purpose", "").split()]
        self.assertTrue(maskable, "no maskable icon")
        apple = game.evaluate("(l => l && l.getAttribute('href'))(document.querySelector('link[rel=apple-touch-icon]'))")
        self.assertIsNotNone(apple, "no apple-touch-icon")
        # Each icon loads at its stated size and fills its square to the corners, which a
        # launcher cuts to its own shape (and Safari fills with black where it is clear).
        for source, size in [(icon["src"], icon["sizes"]) for icon in maskable] + [(apple, "180x180")]:
            with self.subTest(icon=source):
                seen = game.evaluate(f"""new Promise(done => {{
                    const image = new Image();
                    image.onload = () => {{
                        const canvas = document.createElement('canvas');
                        canvas.width = image.naturalWidth; canvas.height = image.naturalHeight;
                        const context = canvas.getContext('2d');
                        context.drawImage(image, 0, 0);
                        const corners = [[0, 0], [canvas.width - 1, 0], [0, canvas.height - 1],
                                         [canvas.width - 1, canvas.height - 1]]
                            .map(([x, y]) => context.getImageData(x, y, 1, 1).data[3]);
                        done({{size: image.naturalWidth + 'x' + image.naturalHeight, corners}});
                    }};
                    image.onerror = () => done(null);
                    image.src = {web_rig.json.dumps(source)};
                }})""")
                self.assertIsNotNone(seen, f"{source} does not load")
                self.assertEqual(seen["size"], size)
                self.assertEqual(seen["corners"], [255] * 4, f"{source} is clear at its corners")
        # Offline, the installed app needs every file the page loads: the service worker keeps them.
        kept = game.evaluate("fetch('service-worker.js').then(r => r.text())")
        loaded = game.evaluate("""[...document.querySelectorAll('script[src], link[href]')]
            .map(e => e.getAttribute('src') || e.getAttribute('href'))""")
        missing = [name for name in loaded if f'"{name}"' not in kept]
        self.assertEqual(missing, [], "files the page loads that the service worker does not keep")


if __name__ == "__main__":
    unittest.main()
