# The page under test: served from a local static server of the test's own under a strict
# Content-Security-Policy, opened in Debian's Chromium through bridge.js, typed at and
# photographed from outside. Boards are read with the Linux tests' harness and grid.
import base64
import http.server
import importlib.util
import json
import math
import os
import select
import shutil
import subprocess
import threading
import time

import driver
import harness

HERE = os.path.dirname(os.path.abspath(__file__))


def _load_page_server():
    # The script a user serves the page with: the tests serve it the same way, under its policy.
    path = os.path.join(HERE, "..", "..", "..", "scripts", "page-server.py")
    found = importlib.util.spec_from_file_location("page_server", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


page_server = _load_page_server()
CONTENT_SECURITY_POLICY = page_server.POLICY
START_TIMEOUT = 60
REQUEST_TIMEOUT = 120
# A pass ends with a 100 ms pause: drawings further apart than this belong to two passes.
PASS_GAP_MS = 50

# The page's element hooks.
CANVAS = "#board"
MENU_BAR = "#menu-bar"
MENU_TITLES = "#menu-bar .menu-title"
MENU_POPUPS = "#menu-bar .menu-popup"
BOXES = ".message-box"
ENDED = "#ended"
START_AGAIN = "#start-again"


def missing_tools():
    """What the browser tests need that this machine lacks, as Debian or npm package names."""
    missing = []
    if not shutil.which(os.environ.get("GLINTORB_CHROMIUM", "chromium")):
        missing.append("chromium (Debian)")
    if not shutil.which("node"):
        missing.append("nodejs (Debian)")
    if not os.path.isdir(os.path.join(HERE, "node_modules", "puppeteer-core")):
        missing.append("puppeteer-core (npm ci in tests/e2e/web)")
    return missing


class StaticServer:
    """Serves one folder on 127.0.0.1 at a free port (or the one given), every answer with the
    strict policy and the Cache-Control given (none when None). Paths in `held` are answered
    only once release() is called. Remembers the paths asked for."""

    def __init__(self, root, policy=CONTENT_SECURITY_POLICY, cache_control="no-store", port=0, held=(), types=None):
        self.root = root
        self.requested = []
        self.released = threading.Event()

        def on_get(path):
            self.requested.append(path)
            if path in held:
                self.released.wait(REQUEST_TIMEOUT)

        handler = page_server.page_handler(root, policy=policy, cache_control=cache_control, types=types,
                                           on_get=on_get)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.httpd.daemon_threads = True
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def release(self):
        self.released.set()

    @property
    def origin(self):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}"

    def close(self):
        self.released.set()
        self.httpd.shutdown()
        self.httpd.server_close()


class BridgeError(AssertionError):
    pass


class Bridge:
    """One node process running bridge.js, hence one Chromium."""

    def __init__(self, environment=None):
        self.process = subprocess.Popen(
            ["node", os.path.join(HERE, "bridge.js"), "--chromium",
             shutil.which(os.environ.get("GLINTORB_CHROMIUM", "chromium"))],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            env=dict(os.environ, **(environment or {})), preexec_fn=harness.child_setup)
        self.errors = harness.ErrorOutput(self.process.stderr)
        self.next_id = 0
        self.buffer = b""

    def request(self, command, timeout=REQUEST_TIMEOUT, **arguments):
        self.next_id += 1
        line = json.dumps({"id": self.next_id, "command": command, "arguments": arguments}) + "\n"
        try:
            self.process.stdin.write(line.encode())
            self.process.stdin.flush()
        except BrokenPipeError:
            raise BridgeError("the browser driver has gone: " + self.errors.text(wait=2)) from None
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BridgeError(f"the browser driver did not answer {command} within {timeout} s")
            if select.select([self.process.stdout], [], [], min(left, 0.5))[0]:
                chunk = os.read(self.process.stdout.fileno(), 1 << 20)
                if not chunk:
                    raise BridgeError("the browser driver ended: " + self.errors.text(wait=2))
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        answer = json.loads(line)
        if answer.get("id") != self.next_id:
            raise BridgeError(f"answer {answer.get('id')} to request {self.next_id}")
        if "error" in answer:
            raise BridgeError(f"{command} failed in the browser: {answer['error']}")
        return answer["result"]

    def close(self):
        if self.process.poll() is None:
            try:
                self.request("close", timeout=20)
            except BridgeError:
                pass
            harness.wait_or_kill(self.process, 10)
        self.errors.close()


def device_shot(answer):
    return harness.Shot(answer["width"], answer["height"], base64.b64decode(answer["rgb"]))


def _device_spans(count, ratio, limit):
    """Per logical pixel, the device pixels whose centres lie inside it."""
    spans = []
    for index in range(count):
        first = math.ceil(index * ratio - 0.5)
        last = math.ceil((index + 1) * ratio - 0.5) - 1
        spans.append([min(limit - 1, max(0, value)) for value in range(first, max(first, last) + 1)])
    return spans


def logical_shot(shot, ratio, width=harness.CLIENT_WIDTH, height=harness.CLIENT_HEIGHT):
    """The picture in CSS pixels, the board's own 156 x 155 unless told. Each shows the darkest
    of the device pixels centred inside it: where any of them shows the pen, the logical
    pixel does too, as at ratio 1; inside a bubble they are all its colour."""
    columns = _device_spans(width, ratio, shot.width)
    rows = _device_spans(height, ratio, shot.height)
    rgb = bytearray()
    data = shot.rgb
    for ys in rows:
        for xs in columns:
            best, darkness = None, None
            for y in ys:
                for x in xs:
                    offset = 3 * (y * shot.width + x)
                    pixel = data[offset:offset + 3]
                    value = max(pixel)
                    if darkness is None or value < darkness:
                        best, darkness = pixel, value
            rgb += best
    return harness.Shot(width, height, bytes(rgb))


def passes(draws):
    """The page's drawings grouped into passes: runs with no pause between them."""
    grouped = []
    for draw in draws:
        if grouped and draw["time"] - grouped[-1][-1]["time"] < PASS_GAP_MS:
            grouped[-1].append(draw)
        else:
            grouped.append([draw])
    return grouped


class WebGame(driver.Driver):
    """The page in one headless Chromium at one device pixel ratio, served by its own server:
    the browser's driver (see driver.py). Its positions are in CSS pixels."""

    # A box shows its title in the page itself, as a row of text above its lines.
    box_title_rows = 1
    unavailable = {
        driver.CLOSE_REQUEST: "a page has no window of its own to close: closing its tab ends the page, not the game",
        driver.LOST_DISPLAY: "a page's display cannot be lost under it: the browser goes with it",
    }

    def __init__(self, page_folder, ratio=1, display=None, app=True, browser="chromium"):
        self.page_folder = page_folder
        self.browser = browser
        self.ratio = ratio
        # Headed on this X display, in an app window (--app) or a tab; headless without one.
        self.display = display
        self.app = app
        self.server = None
        self.bridge = None
        self.events = []

    def start(self):
        self.server = StaticServer(self.page_folder)
        if self.display is None:
            self.bridge = Bridge()
            self.bridge.request("start", ratio=self.ratio, headed=False, timeout=START_TIMEOUT)
            self.bridge.request("open", url=self.origin + "/", timeout=START_TIMEOUT)
        elif self.app:
            self.bridge = Bridge({"DISPLAY": self.display})
            self.bridge.request("start", ratio=self.ratio, headed=True, appUrl=self.origin + "/",
                                timeout=START_TIMEOUT)
            # Loaded once more, now with the watch script in it from the start.
            self.bridge.request("reload", timeout=START_TIMEOUT)
        else:
            self.bridge = Bridge({"DISPLAY": self.display})
            self.bridge.request("start", ratio=self.ratio, headed=True, browser=self.browser, timeout=START_TIMEOUT)
            self.bridge.request("open", url=self.origin + "/", timeout=START_TIMEOUT)
        self.wait_ready()

    @property
    def origin(self):
        return self.server.origin

    def close(self):
        if self.bridge is not None:
            self.bridge.close()
        if self.server is not None:
            self.server.close()

    # The page.

    def evaluate(self, expression):
        return self.bridge.request("evaluate", expression=expression).get("value")

    def wait_for(self, expression, timeout=START_TIMEOUT, what=None):
        """Evaluates expression until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except BridgeError as error:
                # A page that is loading anew has no context to ask for a moment.
                if "context" not in str(error).lower() or time.monotonic() > deadline:
                    raise
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"{what or expression} did not hold within {timeout} s")
            time.sleep(0.03)

    def wait_ready(self):
        # Ready: the menu bar is built and the canvas holds its device pixels.
        self.wait_for(f"""(() => {{
            const canvas = document.querySelector({json.dumps(CANVAS)});
            const bar = document.querySelector({json.dumps(MENU_BAR)});
            return !!(canvas && bar && bar.children.length >= 2 && canvas.width > 0);
        }})()""", what="the page's menu bar and board")

    def rect(self, selector):
        """The element's box in CSS pixels, or None when it is not there or not shown."""
        return self.evaluate(f"""(() => {{
            const element = document.querySelector({json.dumps(selector)});
            if (!element) return null;
            const box = element.getBoundingClientRect();
            if (!box.width || !box.height) return null;
            return {{x: box.x, y: box.y, width: box.width, height: box.height}};
        }})()""")

    def rects(self, selector):
        return self.evaluate(f"""[...document.querySelectorAll({json.dumps(selector)})]
            .map(element => element.getBoundingClientRect())
            .filter(box => box.width && box.height)
            .map(box => ({{x: box.x, y: box.y, width: box.width, height: box.height}}))""")

    def take_events(self):
        """Console messages, page errors, requests and new targets since the last call; all
        are also kept in self.events."""
        events = self.bridge.request("takeEvents")["events"]
        self.events += events
        return events

    def check_running(self):
        errors = [event["text"] for event in self.take_events() if event["kind"] == "pageerror"]
        if errors:
            raise AssertionError("the page raised: " + "; ".join(errors))
        if self.bridge.process.poll() is not None:
            raise AssertionError("the browser driver ended: " + self.bridge.errors.text())

    # Input.

    def keys(self, *names, delay=0):
        self.bridge.request("keys", keys=list(names), delay=delay)

    def click(self, selector, x=None, y=None):
        arguments = {"selector": selector}
        if x is not None:
            arguments.update(x=x, y=y)
        self.bridge.request("click", **arguments)

    # Looking.

    def screen(self, box):
        """What the screen shows of a box in CSS pixels, in device pixels."""
        return device_shot(self.bridge.request("shot", **box))

    def canvas_box(self):
        box = self.rect(CANVAS)
        if box is None:
            raise AssertionError("the board canvas is not shown")
        return box

    def board_device_shot(self):
        """The canvas's device pixels as the screen shows them. A shot whose edges fall on
        whole device pixels, a little larger than the canvas, cut where the canvas sits."""
        box = self.canvas_box()
        width, height = self.evaluate(f"(c => [c.width, c.height])(document.querySelector('{CANVAS}'))")
        step = next(k for k in range(1, 9) if abs(k * self.ratio - round(k * self.ratio)) < 1e-9)
        left = math.floor((box["x"] - 1) / step) * step
        top = math.floor((box["y"] - 1) / step) * step
        right = math.ceil((box["x"] + box["width"] + 1) / step) * step
        bottom = math.ceil((box["y"] + box["height"] + 1) / step) * step
        around = self.screen({"x": left, "y": top, "width": right - left, "height": bottom - top})
        dx = round(box["x"] * self.ratio) - round(left * self.ratio)
        dy = round(box["y"] * self.ratio) - round(top * self.ratio)
        return around.crop(dx, dy, width, height)

    def client_shot(self):
        return logical_shot(self.board_device_shot(), self.ratio)

    # Frames, as the page's watch script saw them.

    def drawn(self):
        """How many frames have presented drawings on a canvas so far."""
        return self.evaluate("__glintorbWatch.presented.length")

    def presented(self, start=0):
        return self.evaluate(f"__glintorbWatch.presented.slice({int(start)})")

    def draw_times(self, start=0):
        return self.evaluate(f"__glintorbWatch.draws.slice({int(start)})")

    def draw_count(self):
        return self.evaluate("__glintorbWatch.draws.length")

    # The menu, the boxes and the end, as the desktop tests use them.

    def menu_titles(self):
        """The titles of the menu bar: their text and underlined letter, left to right."""
        return self.evaluate(f"""[...document.querySelectorAll({json.dumps(MENU_TITLES)})].map(title => ({{
            text: title.innerText.trim(), mnemonic: {UNDERLINED}(title)}}))""")

    def open_menu(self, title):
        """Opens the Game (0) or Help (1) menu with the mouse; returns its entries, each
        {text, mnemonic, shortcut, separator, box} (separators with no text)."""
        self.bridge.request("click", **self._title_point(title))
        self.wait_for(f"{OPEN_POPUP} === {title}", what=f"menu {title} to open")
        return self.menu_entries(title)

    def _title_point(self, title):
        box = self.rects(MENU_TITLES)[title]
        return {"x": box["x"] + box["width"] / 2, "y": box["y"] + box["height"] / 2}

    def menu_entries(self, title):
        return self.evaluate(f"""[...document.querySelectorAll({json.dumps(MENU_POPUPS)})[{title}].children]
            .map(entry => {{
                const box = entry.getBoundingClientRect();
                const shortcut = entry.querySelector('.menu-shortcut');
                const caption = entry.querySelector('.menu-caption');
                return {{
                    separator: entry.getAttribute('role') === 'separator',
                    text: caption ? caption.innerText.trim() : entry.innerText.trim(),
                    mnemonic: {UNDERLINED}(entry),
                    shortcut: shortcut ? shortcut.innerText.trim() : '',
                    box: {{x: box.x, y: box.y, width: box.width, height: box.height}},
                }};
            }})""")

    def choose(self, title, entry):
        """Game > New is choose(0, 0), Game > Exit choose(0, 1): opens the menu and clicks the
        entry (separators do not count)."""
        box = [found for found in self.open_menu(title) if not found["separator"]][entry]["box"]
        self.bridge.request("click", x=box["x"] + box["width"] / 2, y=box["y"] + box["height"] / 2)
        self.wait_for(OPEN_POPUP + " < 0", what="the menu to close")

    def keys_handled(self, while_waiting=lambda shot: None):
        """Waits until the game has handled every key typed so far, also where they draw
        nothing: the Game menu that Alt+G opens can only show after them. Hands each grab
        of the board meanwhile to while_waiting; returns the frames presented by then."""
        self.keys("alt+g")
        deadline = time.monotonic() + harness.IDLE_TIMEOUT
        while True:
            self.check_running()
            shot = self.client_shot()
            # Looked for after the grab: a grab taken with no menu open shows the board alone.
            if self.evaluate(OPEN_POPUP) == 0:
                break
            while_waiting(shot)
            if time.monotonic() > deadline:
                raise AssertionError("the Game menu did not open")
            time.sleep(0.02)
        drawn = self.drawn()
        self.keys("Escape")
        self.wait_for(OPEN_POPUP + " < 0", what="the menu to close on Escape")
        return drawn

    def boxes(self):
        """The numbers of the open message boxes."""
        return self.evaluate(f"""[...document.querySelectorAll({json.dumps(BOXES)})]
            .filter(box => box.getClientRects().length > 0).map(box => Number(box.dataset.box))""")

    def _box(self, number):
        return f"document.querySelector('{BOXES}[data-box=\"{int(number)}\"]')"

    def box_texts(self, number):
        """A box's title and lines as the page holds them, and whether it has the keys."""
        return self.evaluate(f"""(box => ({{
            title: box.querySelector('.message-box-title').textContent,
            lines: [...box.querySelectorAll('.message-box-line')].map(line => line.textContent),
            focused: box.contains(document.activeElement),
        }}))({self._box(number)})""")

    def box_rect(self, number):
        return self.evaluate(f"""(box => {{ const r = box.getBoundingClientRect();
            return {{x: r.x, y: r.y, width: r.width, height: r.height}}; }})({self._box(number)})""")

    def dismiss(self, number):
        """Gives the box the keys with a click on its text, presses Enter, waits until it has gone."""
        box = self.box_rect(number)
        self.bridge.request("click", x=box["x"] + 4, y=box["y"] + box["height"] / 2)
        self.keys("Return")
        self.wait_for(f"!{self._box(number)}", what=f"box {number} to close on Enter")

    def open_help(self, item, move_away=True):
        """Help > Info (0) or Help > Instructions (1) with the mouse; returns the new box."""
        before = set(self.boxes())
        self.choose(1, item)
        deadline = time.monotonic() + harness.START_TIMEOUT
        while True:
            new = [box for box in self.boxes() if box not in before]
            if new:
                return new[0]
            if time.monotonic() > deadline:
                raise AssertionError("the message box did not open")
            time.sleep(0.03)

    def focus(self, window_id=None):
        """A click on the board gives the keys back to the game."""
        self.click(CANVAS)

    def box_shot(self, number):
        box = self.box_rect(number)
        return logical_shot(self.screen(box), self.ratio, round(box["width"]), round(box["height"]))

    def geometry(self):
        """The game's frame on the page: its menu bar above its board."""
        bar, board = self.rect(MENU_BAR), self.canvas_box()
        left, top = min(bar["x"], board["x"]), bar["y"]
        return (left, top, max(bar["x"] + bar["width"], board["x"] + board["width"]) - left,
                board["y"] + board["height"] - top)

    def client_origin(self):
        board = self.canvas_box()
        return board["x"], board["y"]

    def click_at(self, x, y):
        self.bridge.request("click", x=x, y=y)

    def give_keys_to_game(self):
        self.focus()

    def request_close(self):
        raise AssertionError(self.unavailable[driver.CLOSE_REQUEST])

    def lose_display(self):
        raise AssertionError(self.unavailable[driver.LOST_DISPLAY])

    def watch_cascade(self):
        """As the driver says, the pictures being those the page presented on its canvas, kept
        by the watch script as each frame presents them."""
        self.bridge.request("keydown", key="ctrl")
        self.wait_idle()
        before = self.stable_client()
        first_draw, first_frame = self.draw_count(), self.drawn()
        start = self.evaluate("(watch => { watch.keep = 400; return watch.pictures.length; })(__glintorbWatch)")
        self.bridge.request("keys", keys=["n"])
        self.wait_idle(first_frame, at_least=1)
        self.bridge.request("keyup", key="ctrl")
        count = self.evaluate("__glintorbWatch.pictures.length")
        pictures = [logical_shot(device_shot(self.evaluate(f"__glintorbWatch.picture({index})")), self.ratio)
                    for index in range(start, count)]
        self.evaluate("__glintorbWatch.keep = 0")
        return len(passes(self.draw_times(first_draw))), before, pictures

    def ended(self):
        return self.rect(ENDED) is not None

    def wait_exit(self, timeout=harness.IDLE_TIMEOUT):
        """0 once the page shows that the game has ended; fails if it does not in time."""
        self.wait_for(f"(() => {{ const ended = document.querySelector({json.dumps(ENDED)});"
                      f" return !!ended && ended.getClientRects().length > 0; }})()",
                      timeout=timeout, what="the ended panel")
        return 0

    def watch_until_exit(self, timeout=harness.IDLE_TIMEOUT):
        """Grabs the board until the game ends; returns the last grab that showed the field."""
        last = None
        deadline = time.monotonic() + timeout
        while not self.ended():
            if time.monotonic() > deadline:
                raise AssertionError(f"the game did not end within {timeout} s")
            try:
                shot = self.client_shot()
            except AssertionError:
                break  # the board went as the game ended
            if shot.pixel(0, 0) == harness.WHITE and shot.pixel(harness.CLIENT_WIDTH - 1, 0) == harness.WHITE:
                last = shot
        return last

    def printed_lines(self):
        """What the page said in its console as warnings or errors, and what it raised."""
        self.take_events()
        return [event["text"] for event in self.events
                if event["kind"] == "pageerror" or (event["kind"] == "console" and event["type"] in ("error", "warn"))]

    def requests(self):
        self.take_events()
        return [event["url"] for event in self.events if event["kind"] in ("request", "requestfailed")]


# The letters of an element shown underlined: its mnemonics.
UNDERLINED = """(element => [...element.querySelectorAll('*')]
    .filter(part => getComputedStyle(part).textDecorationLine.includes('underline'))
    .map(part => part.innerText).join(''))"""
OPEN_POPUP = f"""[...document.querySelectorAll({json.dumps(MENU_POPUPS)})]
    .findIndex(popup => popup.getClientRects().length > 0)"""
