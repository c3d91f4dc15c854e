#!/usr/bin/env python3
# The page in WebKitGTK, Safari's engine, under a private Xvfb: it loads under the strict
# policy with no error, and a new game, cursor moves and a turn by keys, and one tap, all
# read from the screen. WebKitGTK under X has no touch screen, so the tap is the pointer
# event a finger gives, dispatched on the board from a script.
#
#   webkit_page.py PAGE_FOLDER      (exit 77 when WebKitGTK's Python bindings are missing)
import json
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
import web_rig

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
                              preexec_fn=harness._child_setup)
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
    def setUp(self):
        self.xvfb, display = start_xvfb()
        os.environ["DISPLAY"] = display
        os.environ["GDK_BACKEND"] = "x11"
        self.server = web_rig.StaticServer(sys.argv[1])
        from Xlib import display as xdisplay
        self.x = xdisplay.Display(display)
        self.page = WebKitPage(self.server.origin + "/")
        self.addCleanup(self.close)

    def close(self):
        self.page.window.destroy()
        self.page.pump(0.1)
        self.server.close()
        self.x.close()
        harness.terminate(self.xvfb)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], check=True, env=dict(os.environ))
        self.page.pump(0.05)

    def canvas(self):
        return self.page.evaluate("(b => ({x: b.x, y: b.y, width: b.width, height: b.height}))"
                                  "(document.querySelector('#board').getBoundingClientRect())")

    def client_shot(self):
        """The board as the X server shows it, in the board's own pixels: the screen has one
        device pixel per CSS pixel, and the board may have grown once touched."""
        self.page.pump(0.05)
        box = self.canvas()
        left, top = self.view_origin()
        width, height = round(box["width"]), round(box["height"])
        image = self.x.screen().root.get_image(int(left + box["x"]), int(top + box["y"]), width, height,
                                               2, 0xFFFFFFFF)  # ZPixmap
        data = image.data
        rgb = bytearray()
        for offset in range(0, len(data), 4):
            rgb += bytes((data[offset + 2], data[offset + 1], data[offset]))
        return web_rig.logical_shot(harness.Shot(width, height, bytes(rgb)), width / harness.CLIENT_WIDTH)

    def view_origin(self):
        window = self.page.view.get_window()
        _, x, y = window.get_origin()
        return x, y

    def settled(self, what):
        """The board once two grabs a while apart agree, with no gaps or lines."""
        deadline = time.monotonic() + TIMEOUT
        last = None
        while True:
            self.page.pump(0.6)
            board = harness.Board(self.client_shot())
            if last is not None and board.colours == last.colours and board.cursor() == last.cursor() \
                    and not board.problems():
                return board
            if time.monotonic() > deadline:
                raise AssertionError(f"no settled board {what}:\n{board.describe()}\n{board.problems()}")
            last = board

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


if __name__ == "__main__":
    folder = sys.argv[1]
    result = unittest.TextTestRunner(verbosity=2).run(unittest.defaultTestLoader.loadTestsFromTestCase(WebKitTests))
    sys.exit(0 if result.wasSuccessful() else 1)
