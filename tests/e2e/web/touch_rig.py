# The page on an emulated phone or tablet in Chromium: its screen size, scale and touch
# input (puppeteer's device emulation), tapped with a finger and read from the screen at
# the size the board grew to.
import json
import os

import grid
import harness
import web_rig

# CSS pixels and device scale of the emulated devices, upright; "lying" turns them.
DEVICES = {
    "phone": {"width": 390, "height": 844, "scale": 3},
    "tablet": {"width": 820, "height": 1180, "scale": 2},
}

TURN_BUTTONS = {"Turn counter-clockwise": False, "Turn clockwise": True}  # name: clockwise


def device(name=None):
    """The device this run is on (GLINTORB_WEB_DEVICE, phone when none), or the one named;
    "tablet-lying" is the tablet turned on its side."""
    name = name or os.environ.get("GLINTORB_WEB_DEVICE", "phone")
    base, _, lying = name.partition("-")
    shape = dict(DEVICES[base])
    if lying:
        shape["width"], shape["height"] = shape["height"], shape["width"]
    return shape


class TouchGame(web_rig.WebGame):
    def __init__(self, page_folder, shape):
        super().__init__(page_folder, ratio=shape["scale"])
        self.shape = shape

    def start(self):
        self.server = web_rig.StaticServer(self.page_folder)
        self.bridge = web_rig.Bridge()
        self.bridge.request("start", ratio=1, headed=False, timeout=web_rig.START_TIMEOUT)
        self.bridge.request("emulate", **self.shape)
        self.bridge.request("open", url=self.origin + "/", timeout=web_rig.START_TIMEOUT)
        self.wait_ready()

    def turn_to(self, shape):
        """The same page on a device of another shape (turned, or another device)."""
        self.shape = shape
        self.ratio = shape["scale"]
        self.bridge.request("emulate", **shape)
        self.wait_for(f"innerWidth === {shape['width']} && innerHeight === {shape['height']}", what="the new screen")
        # Two frames on: the page has laid itself out for the new screen.
        self.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))")
        self.wait_for("(() => { const c = document.querySelector('#board');"
                      " return Math.abs(c.width - c.getBoundingClientRect().width * devicePixelRatio) <= 1; })()",
                      what="the board's new device size")

    # The board at the size it grew to: its real pixels per board pixel.

    def board_ratio(self):
        return self.evaluate("document.querySelector('#board').width") / harness.CLIENT_WIDTH

    def client_shot(self):
        return web_rig.logical_shot(self.board_device_shot(), self.board_ratio())

    # Touch.

    def touches(self, *steps):
        self.bridge.request("touches", steps=list(steps))

    def tap(self, x, y):
        self.touches({"tap": [x, y]})

    def board_point(self, x, y):
        """A point of the board's own pixels, in the page's CSS pixels."""
        box = self.canvas_box()
        return (box["x"] + x * box["width"] / harness.CLIENT_WIDTH,
                box["y"] + y * box["height"] / harness.CLIENT_HEIGHT)

    def triangle_point(self, cursor):
        sum_x, sum_y = grid.centroid(cursor)
        return self.board_point(sum_x / 3, sum_y / 3)

    def tap_triangle(self, cursor):
        self.tap(*self.triangle_point(cursor))

    def button_rect(self, name):
        return self.evaluate(f"""(() => {{
            const button = [...document.querySelectorAll('button')].find(b => b.getAttribute('aria-label') === {json.dumps(name)});
            if (!button) return null;
            const box = button.getBoundingClientRect();
            return {{x: box.x, y: box.y, width: box.width, height: box.height}};
        }})()""")

    def press(self, name):
        box = self.button_rect(name)
        if box is None or not box["width"]:
            raise AssertionError(f"no button {name!r} is shown")
        self.tap(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)

    def tap_rect(self, box):
        self.tap(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)

    def settled_board(self):
        """The board once nothing has been drawn for a while, with no key pressed."""
        self.wait_idle()
        return harness.Board(self.stable_client())

    def new_game_by_touch(self):
        """Game > New, by taps on the menu."""
        mark = self.drawn()
        self.tap_rect(self.rects(web_rig.MENU_TITLES)[0])
        self.wait_for(f"{web_rig.OPEN_POPUP} === 0", what="the Game menu to open")
        self.tap_rect(self.menu_entries(0)[0]["box"])
        self.wait_for(web_rig.OPEN_POPUP + " < 0", what="the menu to close")
        self.wait_idle(mark, at_least=1)
        board = self.settled_board()
        assert not board.problems(), "\n".join(board.problems()) + "\n" + board.describe()
        return board

    def page_state(self):
        """What the browser did with the page: zoom, scroll, selection, sideways room."""
        return self.evaluate("""({
            zoom: window.visualViewport ? visualViewport.scale : 1,
            scrollX: window.scrollX, scrollY: window.scrollY,
            selected: String(getSelection()),
            sideways: document.documentElement.scrollWidth - window.innerWidth,
            menus: window.__touchTestMenus || 0,
        })""")


# Counts the context menus the page let through, from before the page's own scripts.
CONTEXT_MENU_WATCH = """window.addEventListener('contextmenu', (event) => {
    setTimeout(() => { if (!event.defaultPrevented) window.__touchTestMenus = (window.__touchTestMenus || 0) + 1; });
}, true);"""
