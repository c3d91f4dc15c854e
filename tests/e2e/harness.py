# Runs the real game in a private Xvfb, types at it with xdotool and reads what it shows.
import ctypes
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time
import zlib

from Xlib import XK, X, display, protocol

CLIENT_WIDTH = 156
CLIENT_HEIGHT = 155
COLUMNS = 7
ROWS = 9

BACKGROUND = (240, 240, 240)
WHITE = (255, 255, 255)
PALETTE = {
    (255, 0, 0): "red",
    (0, 128, 0): "green",
    (0, 0, 255): "blue",
    (255, 255, 0): "yellow",
    (128, 0, 128): "purple",
    (128, 128, 128): "gray",
    (0, 255, 0): "lime",
}

# Generous: a 2-core machine running the whole suite at once is slow.
START_TIMEOUT = 60
IDLE_TIMEOUT = 120
# A cascade pass takes 100 ms; a longer silence means the program is waiting for input.
QUIET_SECONDS = 0.6

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # If the test runner kills us (a ctest time-out), the X server and the game go too.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def odd(row):
    return row & 1


def even(row):
    return 1 - (row & 1)


def cell_centre(column, row):
    return 20 * column + 13 + 10 * odd(row), 16 * row + 13


def all_cells():
    return [(c, r) for c in range(COLUMNS) for r in range(ROWS)]


def line_triples():
    """Every straight triple of the grid: across, down-right and down-left."""
    triples = []
    for c in range(0, 5):
        for r in range(ROWS):
            triples.append(((c, r), (c + 1, r), (c + 2, r)))
    for c in range(0, 6):
        for r in range(0, 7):
            triples.append(((c, r), (c + odd(r), r + 1), (c + 1, r + 2)))
    for c in range(1, 7):
        for r in range(0, 7):
            triples.append(((c, r), (c - even(r), r + 1), (c - 1, r + 2)))
    return triples


def lines_in(colours):
    """The triples of one colour on a board given as {(c, r): colour}."""
    return [t for t in line_triples() if colours[t[0]] == colours[t[1]] == colours[t[2]]]


# The cursor as (x, y, up): the game's own moves, on the model of its rules.

START = (0, 0, False)


def move_left(cursor):
    x, y, up = cursor
    if x > 0:
        up = not up
        if not up:
            x -= 1
    elif odd(y) and not up:
        up = True
    return x, y, up


def move_right(cursor):
    x, y, up = cursor
    if x < 6:
        up = not up
        if up:
            x += 1
        if up and odd(y) and x > 5:
            x -= 1
            up = False
    return x, y, up


def move_up(cursor):
    x, y, up = cursor
    if y > 0:
        if not up and odd(y):
            x += 1
        if up and not odd(y):
            x -= 1
        up = not up
        y -= 1
    return x, y, up


def move_down(cursor):
    x, y, up = cursor
    if y < 7:
        if up and not odd(y):
            x -= 1
        if not up and odd(y):
            x += 1
        up = not up
        y += 1
    return x, y, up


MOVES = {"Left": move_left, "Right": move_right, "Up": move_up, "Down": move_down}


def cursor_after(cursor, keys):
    for key in keys:
        if key in MOVES:
            cursor = MOVES[key](cursor)
    return cursor


def valid_cursors():
    positions = []
    for y in range(8):
        for x in range(6):
            positions.append((x, y, False))
        for x in (range(1, 7) if not odd(y) else range(0, 6)):
            positions.append((x, y, True))
    return positions


def path_to(start, goal):
    """Arrow keys that take the cursor from start to goal (breadth first)."""
    seen = {start: []}
    queue = [start]
    while queue:
        here = queue.pop(0)
        if here == goal:
            return seen[here]
        for key, move in MOVES.items():
            there = move(here)
            if there not in seen:
                seen[there] = seen[here] + [key]
                queue.append(there)
    raise ValueError(f"{goal} cannot be reached from {start}")


def cursor_cells(cursor):
    """Down: top-left, top-right, bottom. Up: top, bottom-left, bottom-right."""
    x, y, up = cursor
    if not up:
        return (x, y), (x + 1, y), (x + odd(y), y + 1)
    return (x, y), (x - even(y), y + 1), (x + odd(y), y + 1)


def turned(colours, cursor, clockwise):
    """The board after a turn of the three bubbles under the cursor."""
    first, second, third = cursor_cells(cursor)
    after = dict(colours)
    if not cursor[2]:
        a, b, c = first, second, third
        if clockwise:
            after[a], after[c], after[b] = colours[c], colours[b], colours[a]
        else:
            after[a], after[b], after[c] = colours[b], colours[c], colours[a]
    else:
        t, l, r = first, second, third
        if clockwise:
            after[t], after[l], after[r] = colours[l], colours[r], colours[t]
        else:
            after[t], after[r], after[l] = colours[r], colours[l], colours[t]
    return after


def cursor_points(cursor):
    """The three corners of the cursor outline in client coordinates."""
    x, y, up = cursor
    bx, by = 20 * x + 10 * odd(y), 16 * y
    if not up:
        return (bx + 10, by + 10), (bx + 36, by + 10), (bx + 23, by + 32)
    return (bx + 13, by + 10), (bx, by + 32), (bx + 26, by + 32)


def _edge_samples(cursor):
    corners = cursor_points(cursor)
    samples = []
    for index in range(3):
        (x0, y0), (x1, y1) = corners[index], corners[(index + 1) % 3]
        for step in range(2, 19):
            t = step / 20
            samples.append((round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t)))
    return samples


def is_dark(pixel):
    return max(pixel) < 80


class Shot:
    """An RGB picture of part of the screen."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 per pixel, rows top to bottom

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.rgb[offset:offset + 3])

    def crop(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            start = 3 * (y * self.width + left)
            rows.append(self.rgb[start:start + 3 * width])
        return Shot(width, height, b"".join(rows))

    def __eq__(self, other):
        return isinstance(other, Shot) and (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)

    def only(self, colour):
        return self.rgb == bytes(colour) * (self.width * self.height)

    def png(self):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        stride = 3 * self.width
        raw = b"".join(b"\x00" + self.rgb[stride * y:stride * (y + 1)] for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def read_png(data):
    """Reads back the PNGs that Shot.png writes (8-bit RGB, no filtering)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    offset, idat, width, height = 8, b"", None, None
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            assert (depth, colour_type) == (8, 2), "not 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        offset += 12 + length
    raw = zlib.decompress(idat)
    stride = 3 * width + 1
    assert all(raw[y * stride] == 0 for y in range(height))
    return Shot(width, height, b"".join(raw[y * stride + 1:(y + 1) * stride] for y in range(height)))


class Board:
    """What the client area shows: a colour name per cell, None where it is not a bubble."""

    def __init__(self, shot):
        self.shot = shot
        self.colours = {cell: self._colour_at(*cell_centre(*cell)) for cell in all_cells()}

    def _colour_at(self, cx, cy):
        # The cursor's corners lie near the centres: take the fill around them.
        counts = {}
        for dy in range(-6, 7):
            for dx in range(-6, 7):
                if dx * dx + dy * dy <= 36:
                    pixel = self.shot.pixel(cx + dx, cy + dy)
                    if pixel in PALETTE or pixel == WHITE:
                        counts[pixel] = counts.get(pixel, 0) + 1
        if not counts:
            return None
        best = max(counts, key=counts.get)
        if counts[best] < 20:
            return None
        return PALETTE.get(best, "empty")

    def problems(self):
        """Why this is not a settled board; empty when it is one."""
        found = []
        for cell, colour in sorted(self.colours.items()):
            if colour is None or colour == "empty":
                found.append(f"cell {cell} shows no bubble colour ({colour})")
        if not found:
            for triple in lines_in(self.colours):
                found.append(f"line of {self.colours[triple[0]]} at {triple}")
        # The outlines stop short of the field's outermost pixels.
        edges = [(x, y) for x in range(CLIENT_WIDTH) for y in (0, CLIENT_HEIGHT - 2, CLIENT_HEIGHT - 1)]
        edges += [(x, y) for y in range(CLIENT_HEIGHT) for x in (0, CLIENT_WIDTH - 1)]
        if any(self.shot.pixel(x, y) != WHITE for x, y in edges):
            found.append("the field's border is not white: the client area is not where expected")
        if self.cursor() is None:
            found.append("no cursor outline found")
        return found

    def cursor(self):
        """The one cursor position whose whole outline is drawn, or None."""
        drawn = [c for c in valid_cursors() if all(is_dark(self.shot.pixel(*p)) for p in _edge_samples(c))]
        return drawn[0] if len(drawn) == 1 else None

    def describe(self):
        names = {"red": "R", "green": "G", "blue": "B", "yellow": "Y", "purple": "P", "gray": "g", "lime": "L",
                 "empty": ".", None: "?"}
        rows = []
        for r in range(ROWS):
            rows.append((" " if odd(r) else "") + " ".join(names[self.colours[(c, r)]] for c in range(COLUMNS)))
        return "\n".join(rows) + f"\ncursor {self.cursor()}"


class Trace:
    """The game's trace lines on stderr, read as they come."""

    PATTERN = re.compile(r"^glintorb-trace (\S+) (\d+)$")

    def __init__(self, stream):
        self.lock = threading.Lock()
        self.updates = []  # steady-clock time of every window update, ns
        self.first_paint = None
        self.other = []  # anything else the program said
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for raw in stream:
            line = raw.decode(errors="replace").rstrip("\n")
            match = self.PATTERN.match(line)
            with self.lock:
                if match and match.group(1) == "window-update":
                    self.updates.append(int(match.group(2)))
                elif match and match.group(1) == "first-paint":
                    self.first_paint = int(match.group(2))
                else:
                    self.other.append(line)

    def count(self):
        with self.lock:
            return len(self.updates)

    def since(self, mark):
        with self.lock:
            return list(self.updates[mark:])


class GameExited(AssertionError):
    pass


class Session:
    """One X server with one game in it. Use as a context manager: both go at the end."""

    def __init__(self, program, screen="1024x768x24"):
        self.program = program
        self.screen = screen
        self.xvfb = None
        self.game = None
        self.display = None
        self.window = None
        self.workdir = tempfile.mkdtemp(prefix="glintorb-e2e-")

    # Start and stop.

    def __enter__(self):
        try:
            self._start_xvfb()
            self.start_game()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        with open(os.path.join(self.workdir, "xvfb.log"), "wb") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-br", "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log, preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + START_TIMEOUT
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.xvfb.poll() is not None:
                with open(os.path.join(self.workdir, "xvfb.log")) as log:
                    raise RuntimeError("Xvfb did not start: " + log.read())
            if not select.select([read_end], [], [], 0.1)[0]:
                continue
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb closed its display pipe")
            number += chunk
        os.close(read_end)
        self.display_name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display_name)
        for name in list(self.env):
            if name.startswith("QT_") or name == "WAYLAND_DISPLAY":
                del self.env[name]
        self.display = display.Display(self.display_name)
        self.root = self.display.screen().root
        assert self.display.screen().root_depth == 24

    def start_game(self):
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(self.env, GLINTORB_TRACE_FRAMES="1", XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
        self.game = subprocess.Popen([self.program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, preexec_fn=_die_with_parent)
        self.trace = Trace(self.game.stderr)
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            self.check_running()
            found = self.xdotool("search", "--onlyvisible", "--pid", str(self.game.pid), "--name", "^Glintorb$",
                                 check=False).split()
            if found and self.trace.first_paint is not None:
                break
            if time.monotonic() > deadline:
                raise AssertionError("the game's window did not appear")
            time.sleep(0.05)
        assert len(found) == 1, f"expected one game window, found {found}"
        self.window_id = int(found[0])
        self.window = self.display.create_resource_object("window", self.window_id)
        self.focus()

    def check_running(self):
        if self.game.poll() is not None:
            raise GameExited(f"the game ended with status {self.game.returncode}; it said: {self.trace.other}")

    def wait_exit(self, timeout=IDLE_TIMEOUT):
        """The game's exit status; fails if it does not end in time."""
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the game did not end within {timeout} s") from None

    def watch_until_exit(self, timeout=IDLE_TIMEOUT):
        """Grabs the board until the game ends; returns the last grab that still showed the field."""
        x, y = self.client_origin()
        last = None
        deadline = time.monotonic() + timeout
        while self.game.poll() is None:
            if time.monotonic() > deadline:
                raise AssertionError(f"the game did not end within {timeout} s")
            shot = self.grab(x, y, CLIENT_WIDTH, CLIENT_HEIGHT)
            if shot.pixel(0, 0) == WHITE and shot.pixel(CLIENT_WIDTH - 1, CLIENT_HEIGHT - 1) == WHITE:
                last = shot
            time.sleep(0.005)
        return last

    def close(self):
        for process in (self.game, self.xvfb):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        if self.game is not None:
            self.trace.thread.join(5)
            self.game.stderr.close()
        if self.display is not None:
            try:
                self.display.close()
            except Exception:
                pass
            self.display = None
        shutil.rmtree(self.workdir, ignore_errors=True)

    def complaints(self):
        """Every non-empty line the game printed besides its trace."""
        self.trace.thread.join(5)
        return [line for line in self.trace.other if line.strip()]

    # Input.

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=120)
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args[:6])} failed: {result.stderr}")
        return result.stdout

    def focus(self, window_id=None):
        self.xdotool("windowfocus", "--sync", str(window_id or self.window_id))

    def keys(self, *names, delay=12):
        """Types keys at whatever has the focus (xdotool uses XTEST, which Qt accepts)."""
        self.check_running()
        names = [_typeable(name) for name in names]
        for start in range(0, len(names), 200):
            self.xdotool("key", "--delay", str(delay), *names[start:start + 200])

    def click(self, window_id, x, y):
        self.xdotool("mousemove", "--window", str(window_id), str(x), str(y), "click", "1")

    def request_close(self, window_id=None):
        """What a window manager sends when its close button is pressed: WM_DELETE_WINDOW."""
        window = self.display.create_resource_object("window", window_id or self.window_id)
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        supported = window.get_wm_protocols() or []
        assert delete in supported, "the window does not take WM_DELETE_WINDOW"
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()

    # Waiting.

    def wait_idle(self, mark=None, at_least=0, quiet=QUIET_SECONDS, timeout=IDLE_TIMEOUT):
        """Waits until at least `at_least` window updates came after `mark` and then none for
        `quiet` seconds: the cascades have ended. Returns the updates seen after `mark`."""
        mark = self.trace.count() if mark is None else mark
        deadline = time.monotonic() + timeout
        last_count, last_change = -1, time.monotonic()
        while True:
            self.check_running()
            count = self.trace.count()
            now = time.monotonic()
            if count != last_count:
                last_count, last_change = count, now
            elif count - mark >= at_least and now - last_change >= quiet:
                return self.trace.since(mark)
            if now > deadline:
                raise AssertionError(f"still busy after {timeout} s: {count - mark} updates, {at_least} awaited")
            time.sleep(0.02)

    def settle(self):
        """Waits for the end of any cascade, proven by a key that resolves a still board
        once: its single update comes only after everything typed before it."""
        self.wait_idle()
        mark = self.trace.count()
        self.keys("F8")
        self.wait_idle(mark, at_least=1)
        return self.stable_client()

    def poll(self, predicate, timeout=IDLE_TIMEOUT, what="the expected picture"):
        """Grabs the client area until predicate(shot) holds; returns that shot."""
        deadline = time.monotonic() + timeout
        while True:
            self.check_running()
            shot = self.client_shot()
            if predicate(shot):
                return shot
            if time.monotonic() > deadline:
                raise AssertionError(f"{what} did not show within {timeout} s; the board shows:\n"
                                     + Board(shot).describe())
            time.sleep(0.03)

    # Looking.

    def geometry(self, window=None):
        window = window or self.window
        geometry = window.get_geometry()
        origin = self.root.translate_coords(window, 0, 0)
        return origin.x, origin.y, geometry.width, geometry.height

    def grab(self, left, top, width, height):
        image = self.root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        assert len(data) == 4 * width * height, "expected 32 bits per pixel"
        rgb = bytearray(3 * width * height)
        rgb[0::3] = data[2::4]
        rgb[1::3] = data[1::4]
        rgb[2::3] = data[0::4]
        return Shot(width, height, bytes(rgb))

    def client_origin(self):
        # The board fills the window below the menu bar: the bottom-left 156 x 155.
        x, y, width, height = self.geometry()
        assert width == CLIENT_WIDTH and height > CLIENT_HEIGHT, f"unexpected window size {width} x {height}"
        return x, y + height - CLIENT_HEIGHT

    def client_shot(self):
        x, y = self.client_origin()
        return self.grab(x, y, CLIENT_WIDTH, CLIENT_HEIGHT)

    def window_shot(self):
        return self.grab(*self.geometry())

    def stable_client(self, timeout=30):
        """The client area once two grabs 150 ms apart agree."""
        deadline = time.monotonic() + timeout
        previous = self.client_shot()
        while True:
            time.sleep(0.15)
            shot = self.client_shot()
            if shot == previous:
                return shot
            if time.monotonic() > deadline:
                raise AssertionError("the board kept changing")
            previous = shot

    def board(self):
        return Board(self.settle())

    # Game actions.

    def new_game(self):
        mark = self.trace.count()
        self.keys("ctrl+n")
        self.wait_idle(mark, at_least=1)
        board = self.board()
        assert not board.problems(), "\n".join(board.problems()) + "\n" + board.describe()
        return board

    def move_cursor(self, start, goal):
        keys = path_to(start, goal)
        if keys:
            self.keys(*keys)
        return self.poll(lambda shot: Board(shot).cursor() == goal, what=f"the cursor at {goal}")

    # Other windows.

    def top_windows(self):
        """Viewable top-level windows: (id, override-redirect, name)."""
        found = []
        for child in self.root.query_tree().children:
            try:
                attributes = child.get_attributes()
                if attributes.map_state != X.IsViewable:
                    continue
                name = child.get_wm_name()
            except Exception:
                continue  # gone meanwhile
            found.append((child.id, bool(attributes.override_redirect), name))
        return found

    def wait_for_window(self, condition, timeout=START_TIMEOUT, what="a window"):
        deadline = time.monotonic() + timeout
        while True:
            self.check_running()
            matching = [w for w in self.top_windows() if condition(w)]
            if matching:
                return matching[0]
            if time.monotonic() > deadline:
                raise AssertionError(f"{what} did not appear; windows: {self.top_windows()}")
            time.sleep(0.05)

    def boxes(self):
        return [w[0] for w in self.top_windows() if not w[1] and w[2] == "Glintorb" and w[0] != self.window_id]

    def open_help(self, item):
        """Opens Help > Info (item 0) or Help > Instructions (item 1) with the mouse; returns the box."""
        before = set(self.boxes())
        x, y, width, height = self.geometry()
        bar = self.grab(x, y, width, height - CLIENT_HEIGHT)
        titles = _dark_runs([any(is_dark(bar.pixel(i, j)) for j in range(bar.height)) for i in range(bar.width)])
        assert len(titles) == 2, f"expected the titles Game and Help in the menu bar, found {titles}"
        self.click(self.window_id, sum(titles[1]) // 2, bar.height // 2)
        menu = self.wait_for_window(lambda w: w[1], what="the Help menu")
        menu_window = self.display.create_resource_object("window", menu[0])
        mx, my, mwidth, mheight = self.geometry(menu_window)
        picture = self.grab(mx, my, mwidth, mheight)
        entries = _dark_runs([any(is_dark(picture.pixel(i, j)) for i in range(picture.width))
                              for j in range(picture.height)])
        assert len(entries) == 2, f"expected Info and Instructions in the Help menu, found rows {entries}"
        self.click(menu[0], mwidth // 2, sum(entries[item]) // 2)
        box = self.wait_for_window(lambda w: w[0] not in before and w[0] in self.boxes(), what="the message box")[0]
        # Out of the board's way, so the board can still be read.
        self.xdotool("windowmove", "--sync", str(box), "0", "0")
        return box

    def cover(self, left, top, width, height):
        """Maps a plain window of another client over the given part of the screen."""
        other = display.Display(self.display_name)
        window = other.screen().root.create_window(left, top, width, height, 0, other.screen().root_depth,
                                                   X.InputOutput, X.CopyFromParent,
                                                   background_pixel=other.screen().black_pixel,
                                                   override_redirect=True)
        window.map()
        other.sync()
        return other, window


# xdotool reads a key named like one of its commands (Help) as that command.
_XDOTOOL_COMMANDS = {"help", "version", "search", "click", "key", "type", "exec", "sleep", "behave"}


def _typeable(key):
    *modifiers, name = key.split("+")
    if name.lower() in _XDOTOOL_COMMANDS:
        name = hex(XK.string_to_keysym(name))
    return "+".join([*modifiers, name])


def _dark_runs(flags):
    """(first, last) index of each run of True, runs closer than 4 apart joined."""
    runs = []
    for index, flag in enumerate(flags):
        if not flag:
            continue
        if runs and index - runs[-1][1] <= 4:
            runs[-1] = (runs[-1][0], index)
        else:
            runs.append((index, index))
    return runs
