#!/usr/bin/env python3
# The page in WebKitGTK, Safari's engine, under a private Xvfb: it loads under the strict
# policy with no error; a game by keys, and a whole game by taps alone (the menu, the
# board, both turn buttons, the help boxes), all read from the screen; and the board crisp
# under the page's zoom. WebKitGTK under X has no touch screen, so each tap is the events a
# finger gives, dispatched from a script.
#
#   webkit_page.py PAGE_FOLDER      (exit 77 when WebKitGTK's Python bindings are missing)
import base64
import json
import math
import os
import subprocess
import sys
import time
import unittest

SKIPPED = 77
TIMEOUT = 60

try:
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("WebKit2", "4.1")
except (ImportError, ValueError) as missing:
    print(f"SKIP: WebKitGTK's Python bindings are missing ({missing}): install the Debian packages "
          "python3-gi and gir1.2-webkit2-4.1")
    sys.exit(SKIPPED)

import grid
import harness
import touch_rig
import web_rig
from test_web_page import BOXES as HELP_BOXES

# Errors and rejected promises of the page, kept from before its own scripts run.
ERROR_WATCH = """window.__webkitErrors = [];
window.addEventListener('error', (event) => __webkitErrors.push(String(event.message)));
window.addEventListener('unhandledrejection', (event) => __webkitErrors.push(String(event.reason)));
for (const kind of ['error', 'warn']) {
  const original = console[kind];
  console[kind] = (...parts) => { __webkitErrors.push(kind + ': ' + parts.join(' ')); original.apply(console, parts); };
}"""


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x700x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              preexec_fn=harness.child_setup)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


class WebKitPage:
    def __init__(self, url):
        from gi.repository import Gtk, WebKit2
        self.Gtk = Gtk
        manager = WebKit2.UserContentManager()
        manager.add_script(WebKit2.UserScript.new(ERROR_WATCH, WebKit2.UserContentInjectedFrames.ALL_FRAMES,
                                                  WebKit2.UserScriptInjectionTime.START, None, None))
        self.view = WebKit2.WebView.new_with_user_content_manager(manager)
        self.window = Gtk.Window(title="Glintorb in WebKitGTK")
        self.window.set_default_size(800, 700)
        self.window.move(0, 0)
        self.window.add(self.view)
        self.window.show_all()
        self.view.load_uri(url)

    def pump(self, seconds=0.0):
        deadline = time.monotonic() + seconds
        while True:
            while self.Gtk.events_pending():
                self.Gtk.main_iteration_do(False)
            if time.monotonic() >= deadline:
                return
            time.sleep(0.01)

    def evaluate(self, expression):
        """The expression's value, through JSON."""
        answer = {}

        def finished(view, result):
            try:
                answer["value"] = view.evaluate_javascript_finish(result).to_string()
            except Exception as error:  # the page's exception, reported as a failure below
                answer["error"] = str(error)

        self.view.evaluate_javascript(f"JSON.stringify(({expression}))", -1, None, None, None, finished)
        deadline = time.monotonic() + TIMEOUT
        while not answer:
            if time.monotonic() > deadline:
                raise AssertionError(f"no answer to {expression}")
            self.pump(0.01)
        if "error" in answer:
            raise AssertionError(f"{expression} failed: {answer['error']}")
        return json.loads(answer["value"]) if answer["value"] not in ("undefined", None) else None

    def wait_for(self, expression, what):
        deadline = time.monotonic() + TIMEOUT
        while not self.evaluate(expression):
            if time.monotonic() > deadline:
                raise AssertionError(f"{what} did not come within {TIMEOUT} s")
            self.pump(0.05)


class WebKitTests(unittest.TestCase):
    # One X server for all the tests: GTK ends the process when its display goes.
    @classmethod
    def setUpClass(cls):
        cls.xvfb, display = start_xvfb()
        os.environ["DISPLAY"] = display
        os.environ["GDK_BACKEND"] = "x11"
        from Xlib import display as xdisplay
        cls.x = xdisplay.Display(display)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        harness.terminate(cls.xvfb)

    def setUp(self):
        self.server = web_rig.StaticServer(sys.argv[1])
        self.page = WebKitPage(self.server.origin + "/")
        self.addCleanup(self.close)

    def close(self):
        self.page.window.destroy()
        self.page.pump(0.1)
        self.server.close()

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], check=True, env=dict(os.environ))
        self.page.pump(0.05)

    def canvas(self):
        return self.page.evaluate("(b => ({x: b.x, y: b.y, width: b.width, height: b.height}))"
                                  "(document.querySelector('#board').getBoundingClientRect())")

    def screen_pixels(self, x, y, width, height):
        """RGB of a rectangle of the view as the X server shows it, in device pixels."""
        left, top = self.view_origin()
        data = self.x.screen().root.get_image(left + x, top + y, width, height, 2, 0xFFFFFFFF).data  # ZPixmap
        rgb = bytearray()
        for offset in range(0, len(data), 4):
            rgb += bytes((data[offset + 2], data[offset + 1], data[offset]))
        return bytes(rgb)

    def device_box(self, zoom):
        """The board's place in the view's device pixels at the page's zoom: each edge on the
        pixel nearest it."""
        box = self.canvas()

        def nearest(value):  # halves up, as the page rounds
            return math.floor(value * zoom + 0.5)
        x, y = nearest(box["x"]), nearest(box["y"])
        return x, y, nearest(box["x"] + box["width"]) - x, nearest(box["y"] + box["height"]) - y

    def client_shot(self, zoom=1):
        """The board as the X server shows it, in the board's own pixels: the screen has one
        device pixel per CSS pixel at the page's zoom, and the board may have grown once touched."""
        self.page.pump(0.05)
        x, y, width, height = self.device_box(zoom)
        shot = harness.Shot(width, height, self.screen_pixels(x, y, width, height))
        return web_rig.logical_shot(shot, width / harness.CLIENT_WIDTH)

    def view_origin(self):
        window = self.page.view.get_window()
        _, x, y = window.get_origin()
        return x, y

    def settled(self, what, zoom=1):
        """The board once two grabs a while apart agree, with no gaps or lines."""
        deadline = time.monotonic() + TIMEOUT
        last = None
        while True:
            self.page.pump(0.6)
            board = harness.Board(self.client_shot(zoom))
            if last is not None and board.colours == last.colours and board.cursor() == last.cursor() \
                    and not board.problems():
                return board
            if time.monotonic() > deadline:
                raise AssertionError(f"no settled board {what}:\n{board.describe()}\n{board.problems()}")
            last = board

    def tap(self, x, y):
        """What a finger gives at a point of the page: pointerdown, pointerup and click on
        what lies there (a pointerdown the page keeps stops the mouse's events, not the click)."""
        self.page.evaluate(f"""(() => {{
            const target = document.elementFromPoint({x}, {y});
            if (!target) return false;
            const init = {{bubbles: true, cancelable: true, composed: true, pointerType: 'touch', isPrimary: true,
                           pointerId: 7, clientX: {x}, clientY: {y}, button: 0, buttons: 1}};
            target.dispatchEvent(new PointerEvent('pointerdown', init));
            target.dispatchEvent(new PointerEvent('pointerup', Object.assign({{}}, init, {{buttons: 0}})));
            target.dispatchEvent(new PointerEvent('click', Object.assign({{}}, init, {{buttons: 0}})));
            return true;
        }})()""")
        self.page.pump(0.1)

    def tap_rect(self, box):
        self.tap(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)

    def tap_triangle(self, cursor):
        box = self.canvas()
        sum_x, sum_y = grid.centroid(cursor)
        self.tap(box["x"] + sum_x / 3 * box["width"] / harness.CLIENT_WIDTH,
                 box["y"] + sum_y / 3 * box["height"] / harness.CLIENT_HEIGHT)

    def rects(self, selector):
        return self.page.evaluate(f"""[...document.querySelectorAll({json.dumps(selector)})]
            .map(e => e.getBoundingClientRect()).map(b => ({{x: b.x, y: b.y, width: b.width, height: b.height}}))""")

    def open_popup(self):
        return self.page.evaluate(f"""[...document.querySelectorAll({json.dumps(web_rig.MENU_POPUPS)})]
            .findIndex(popup => popup.getClientRects().length > 0)""")

    def tap_menu(self, title, item):
        self.tap_rect(self.rects(web_rig.MENU_TITLES)[title])
        self.wait_until(lambda: self.open_popup() == title, f"menu {title} to open on a tap")
        self.tap_rect(self.popup_entries(title)[item])
        self.wait_until(lambda: self.open_popup() < 0, "the menu to close")

    def popup_entries(self, title):
        return self.page.evaluate(f"""[...document.querySelectorAll({json.dumps(web_rig.MENU_POPUPS)})[{title}].children]
            .map(e => e.getBoundingClientRect()).map(b => ({{x: b.x, y: b.y, width: b.width, height: b.height}}))""")

    def wait_until(self, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"{what} did not come within {TIMEOUT} s")
            self.page.pump(0.05)

    def shown_boxes(self):
        return self.page.evaluate(f"""[...document.querySelectorAll({json.dumps(web_rig.BOXES)})]
            .filter(box => box.getClientRects().length > 0).map(box => ({{
                lines: [...box.querySelectorAll('.message-box-line')].map(line => line.textContent),
                ok: (r => ({{x: r.x, y: r.y, width: r.width, height: r.height}}))(
                    box.querySelector('.message-box-ok').getBoundingClientRect())}}))""")

    def test_a_whole_game_by_taps_alone_in_webkit(self):
        page = self.page
        page.wait_for("document.querySelector('#board') && document.querySelector('#board').width > 0 &&"
                      " document.querySelectorAll('#menu-bar .menu-title').length >= 2", "the board and menu bar")
        self.tap_menu(0, 0)
        board = self.settled("after Game > New by taps")
        self.assertEqual(board.cursor(), grid.START)
        self.assertFalse(page.evaluate("document.getElementById('turn-buttons').hidden"),
                         "the turn buttons did not show after the first tap")
        # Far corners, the middle and both kinds of triangle.
        cursors = grid.valid_cursors()
        for cursor in (cursors[-1], cursors[len(cursors) // 2], cursors[1], (4, 5, True), cursors[len(cursors) // 3]):
            self.tap_triangle(cursor)
            self.assertEqual(self.settled(f"after a tap on {cursor}").cursor(), cursor, f"a tap on {cursor}")
        here = self.settled("before the turns").cursor()
        for name, clockwise in touch_rig.TURN_BUTTONS.items():
            spot = grid.turn_spot(board.colours, here, not here[2], clockwise, completes_line=False)
            self.assertIsNotNone(spot, board.describe())
            self.tap_triangle(spot)
            board = self.settled(f"at the spot for {name}")
            self.assertEqual(board.cursor(), spot)
            button = page.evaluate(f"""(b => (r => ({{x: r.x, y: r.y, width: r.width, height: r.height}}))(
                b.getBoundingClientRect()))([...document.querySelectorAll('button')]
                .find(b => b.getAttribute('aria-label') === {json.dumps(name)}))""")
            self.assertGreater(button["width"], 0, f"{name} is not shown")
            self.tap_rect(button)
            after = self.settled(f"after {name}")
            self.assertEqual(after.colours, grid.turned(board.colours, spot, clockwise),
                             f"{name} did not turn {'clockwise' if clockwise else 'counter-clockwise'}"
                             f"\nbefore:\n{board.describe()}\nafter:\n{after.describe()}")
            self.assertEqual(after.cursor(), spot)
            board, here = after, spot
        for (item, lines), title in zip(HELP_BOXES, ("Info", "Instructions")):
            self.tap_menu(1, item)
            self.wait_until(lambda: len(self.shown_boxes()) == 1, f"the {title} box")
            box = self.shown_boxes()[0]
            self.assertEqual(box["lines"], lines, f"the {title} box")
            self.tap_rect(box["ok"])
            self.wait_until(lambda: self.shown_boxes() == [], f"the {title} box to close on a tap of OK")
            self.assertEqual(self.settled(f"after the {title} box").colours, board.colours,
                             f"the {title} box changed the board")
        self.assertEqual(page.evaluate("window.__webkitErrors"), [], "the page reported errors")
        self.assertTrue(page.evaluate("document.getElementById('fault').hidden"), "the page shows a fault")

    def test_a_game_by_keys_and_a_tap_in_webkit(self):
        page = self.page
        page.wait_for("document.querySelector('#board') && document.querySelector('#board').width > 0 &&"
                      " document.querySelectorAll('#menu-bar .menu-title').length >= 2", "the board and menu bar")
        left, top = self.view_origin()
        box = self.canvas()
        # The pointer over the page gives it the keys (no window manager: focus follows it).
        self.xdotool("mousemove", str(int(left + box["x"] + 40)), str(int(top + box["y"] + 40)))
        self.xdotool("key", "ctrl+n")
        board = self.settled("after New game")
        self.assertEqual(board.cursor(), grid.START)
        here = grid.START
        for key in ("Right", "Down", "Right", "Up", "Left", "Down"):
            self.xdotool("key", key)
            here = grid.MOVES[key](here)
            self.assertEqual(self.settled(f"after {key}").cursor(), here, f"the cursor after {key}")
        board = self.settled("before the turn")
        spot = grid.turn_spot(board.colours, here, here[2], True, completes_line=False)
        keys = grid.path_to(here, spot)
        if keys:
            self.xdotool("key", *keys)
        self.assertEqual(self.settled("at the turn's spot").cursor(), spot)
        self.xdotool("key", "x")
        after = self.settled("after the turn")
        self.assertEqual(after.colours, grid.turned(board.colours, spot, clockwise=True), "X did not turn clockwise")
        # One tap, as a finger gives it.
        target = (4, 5, True)
        sum_x, sum_y = grid.centroid(target)
        box = self.canvas()
        page.evaluate(f"""(() => {{
            const canvas = document.querySelector('#board');
            const init = {{bubbles: true, cancelable: true, pointerType: 'touch', isPrimary: true, pointerId: 7,
                           clientX: {box['x'] + sum_x / 3}, clientY: {box['y'] + sum_y / 3}}};
            canvas.dispatchEvent(new PointerEvent('pointerdown', init));
            canvas.dispatchEvent(new PointerEvent('pointerup', init));
            return true;
        }})()""")
        self.assertEqual(self.settled("after the tap").cursor(), target, "the tap did not move the cursor")
        self.assertEqual(page.evaluate("window.__webkitErrors"), [], "the page reported errors")
        self.assertTrue(page.evaluate("document.getElementById('fault').hidden"), "the page shows a fault")

    def test_the_board_stays_crisp_under_page_zoom(self):
        page = self.page
        page.wait_for("document.querySelector('#board') && document.querySelector('#board').width > 0", "the board")
        left, top = self.view_origin()
        box = self.canvas()
        self.xdotool("mousemove", str(int(left + box["x"] + 40)), str(int(top + box["y"] + 40)))
        self.xdotool("key", "ctrl+n")
        board = self.settled("after New game")
        # Zooms that put the board's edges inside device pixels, smaller and larger.
        for zoom in (0.8, 1.25, 1.5, 2, 3):
            page.view.set_zoom_level(zoom)
            self.wait_until(lambda: page.evaluate("[document.querySelector('#board').width,"
                                                  " document.querySelector('#board').height]")
                            == list(self.device_box(zoom)[2:]), f"a canvas of the board's device size at zoom {zoom}")
            x, y, width, height = self.device_box(zoom)
            # The canvas's own pixels, one for one on the screen: no pixel doubled or blended.
            own = base64.b64decode(page.evaluate("""(c => { const d = c.getContext('2d').getImageData(0, 0, c.width,
                c.height).data; let s = ''; for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1],
                d[i + 2]); return btoa(s); })(document.querySelector('#board'))"""))
            self.wait_until(lambda: self.screen_pixels(x, y, width, height) == own,
                            f"the screen to show the canvas pixel for pixel at zoom {zoom}")
            if zoom >= 1:
                self.assertEqual(self.settled(f"at zoom {zoom}", zoom).colours, board.colours, f"the board at zoom {zoom}")
        # Play goes on at the zoom: a tap, read from the screen.
        target = (4, 5, True)
        self.tap_triangle(target)
        self.assertEqual(self.settled("after a tap at zoom 3", 3).cursor(), target, "the tap did not move the cursor")
        self.assertEqual(page.evaluate("window.__webkitErrors"), [], "the page reported errors")


if __name__ == "__main__":
    folder = sys.argv[1]
    result = unittest.TextTestRunner(verbosity=2).run(unittest.defaultTestLoader.loadTestsFromTestCase(WebKitTests))
    sys.exit(0 if result.wasSuccessful() else 1)
