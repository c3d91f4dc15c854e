# Runs the real game in a private Xvfb, types at it with xdotool and watches it from outside
# only: what the screen shows, and when the X server says the game drew on its window.
import ctypes
import os
import re
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

from Xlib import XK, X, display, error, protocol
from Xlib.ext import damage

import grid
import launcher
import xdotool

CLIENT_WIDTH = 156
CLIENT_HEIGHT = 155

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


def _child_setup():
    # If the test runner kills us (a ctest time-out), the X server and the game go too. A crash
    # leaves no core file in the build tree: the exit status tells of it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def wait_or_kill(process, timeout):
    """Waits up to `timeout` s for a child to end, then kills it. True when it ended by itself."""
    try:
        process.wait(timeout)
        return True
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return False


def terminate(process, timeout=10):
    """Asks a child to end, and kills it if it has not within `timeout` s. True when it ended as asked."""
    process.terminate()
    return wait_or_kill(process, timeout)


def cursor_points(cursor):
    """The three corners of the cursor outline in client coordinates, as the game draws them."""
    x, y, up = cursor
    bx, by = 20 * x + 10 * (y % 2), 16 * y
    if not up:
        return (bx + 10, by + 10), (bx + 36, by + 10), (bx + 23, by + 32)
    return (bx + 13, by + 10), (bx, by + 32), (bx + 26, by + 32)


def _edge_samples(cursor, scale=1):
    corners = cursor_points(cursor)
    samples = []
    for index in range(3):
        (x0, y0), (x1, y1) = corners[index], corners[(index + 1) % 3]
        for step in range(2, 19):
            t = step / 20
            samples.append((round(scale * (x0 + (x1 - x0) * t)), round(scale * (y0 + (y1 - y0) * t))))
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
    """What the client area shows: a colour name per cell, None where it is not a bubble.
    A picture of twice the board's size is one drawn at twice the pixels per board pixel."""

    def __init__(self, shot):
        self.shot = shot
        self.scale = max(1, shot.width // CLIENT_WIDTH)
        self.colours = {cell: self._colour_at(*grid.centre(cell)) for cell in grid.all_cells()}

    def _colour_at(self, cx, cy):
        # The cursor's corners lie near the centres: take the fill around them.
        counts = {}
        scale = self.scale
        radius = 6 * scale
        for dy in range(-radius, radius + 1):
            for dx in range(-radius, radius + 1):
                if dx * dx + dy * dy <= radius * radius:
                    pixel = self.shot.pixel(scale * cx + dx, scale * cy + dy)
                    if pixel in PALETTE or pixel == WHITE:
                        counts[pixel] = counts.get(pixel, 0) + 1
        if not counts:
            return None
        best = max(counts, key=counts.get)
        if counts[best] < 20 * scale * scale:
            return None
        return PALETTE.get(best, "empty")

    def problems(self):
        """Why this is not a settled board; empty when it is one."""
        found = []
        for cell, colour in sorted(self.colours.items()):
            if colour is None or colour == "empty":
                found.append(f"cell {cell} shows no bubble colour ({colour})")
        if not found:
            for triple in grid.lines_in(self.colours):
                found.append(f"line of {self.colours[triple[0]]} at {triple}")
        # The outlines stop short of the field's outermost pixels.
        width, height, scale = self.shot.width, self.shot.height, self.scale
        rows = [*range(scale), *range(height - 2 * scale, height)]
        columns = [*range(scale), *range(width - scale, width)]
        edges = [(x, y) for x in range(width) for y in rows]
        edges += [(x, y) for y in range(height) for x in columns]
        if any(self.shot.pixel(x, y) != WHITE for x, y in edges):
            found.append("the field's border is not white: the client area is not where expected")
        if self.cursor() is None:
            found.append("no cursor outline found")
        return found

    def cursor(self):
        """The one cursor position whose whole outline is drawn, or None."""
        drawn = [c for c in grid.valid_cursors()
                 if all(is_dark(self.shot.pixel(*p)) for p in _edge_samples(c, self.scale))]
        return drawn[0] if len(drawn) == 1 else None

    def describe(self):
        names = {"red": "R", "green": "G", "blue": "B", "yellow": "Y", "purple": "P", "gray": "g", "lime": "L",
                 "empty": ".", None: "?"}
        rows = []
        for r in range(grid.ROWS):
            rows.append((" " if r % 2 else "") + " ".join(names[self.colours[(c, r)]] for c in range(grid.COLUMNS)))
        return "\n".join(rows) + f"\ncursor {self.cursor()}"


# A line of Wine's own log on a program's standard error: thread, class, channel. Before a
# process's first thread is set up Wine writes its lines without the thread.
WINE_LOG_LINE = re.compile(r"^([0-9a-f]{4}:)?(err|warn|fixme|trace):")


# How long a window must keep its size to count as unchanged: a compositor acts on its key
# within milliseconds, and may show the window large for a moment.
STEADY_SECONDS = 1.0


def wait_until_steady(game, read, expected, what):
    """Waits until read() has given `expected` for STEADY_SECONDS on end, while the game runs."""
    deadline = time.monotonic() + START_TIMEOUT
    since = None
    while True:
        game.check_running()
        now = time.monotonic()
        seen = read()
        if seen != expected:
            since = None
        elif since is None:
            since = now
        elif now - since >= STEADY_SECONDS:
            return
        if now > deadline:
            raise AssertionError(f"not seen in {START_TIMEOUT} s: {what}; last seen {seen}")
        time.sleep(0.05)


class Drawings:
    """What the X server says the game drew on its window (the DAMAGE extension), read on a
    connection of its own. Counts the drawings that reach into the board below the menu bar."""

    def __init__(self, display_name, window_id, board_height):
        self.display = display.Display(display_name)
        extension = self.display.query_extension("DAMAGE")
        if extension is None:
            raise RuntimeError("the X server lacks the DAMAGE extension")
        self.event_type = extension.first_event + damage.DamageNotifyCode
        self.display.damage_query_version()
        self.board_height = board_height
        self.window_id = window_id
        window = self.display.create_resource_object("window", window_id)
        window.damage_create(damage.DamageReportRawRectangles)
        self.display.sync()
        self.count = 0

    def drawn(self):
        """How many drawings reached the board so far. A round trip to the server comes first,
        so every drawing the server carried out before this call is counted."""
        self.display.sync()
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type != self.event_type or event.drawable.id != self.window_id:
                continue
            board_top = event.drawable_geometry.height - self.board_height
            if event.area.y + event.area.height > board_top:
                self.count += 1
        return self.count

    def close(self):
        try:
            self.display.close()
        except Exception:
            pass  # the server may be gone already


def thread_states(pid):
    """How many of a process's threads are in each state (R running, S sleeping, t stopped
    by a tracer...), with its tracer and where its first thread waits in the kernel."""
    states = {}
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/stat") as stat:
                state = stat.read().rsplit(")", 1)[1].split()[0]
            states[state] = states.get(state, 0) + 1
        with open(f"/proc/{pid}/status") as status:
            tracer = next((line.split()[1] for line in status if line.startswith("TracerPid:")), "?")
        with open(f"/proc/{pid}/wchan") as wchan:
            waits = wchan.read().strip() or "-"
    except OSError as problem:
        return f"process {pid}: {problem}"
    counts = " ".join(f"{state}x{count}" for state, count in sorted(states.items()))
    return f"process {pid}: threads {counts}, tracer {tracer}, first thread waiting in {waits}"


# Where a sanitized game reports a fault: ASan's and LSan's "==pid==ERROR: ..." and UBSan's
# "file:line:column: runtime error: ...".
_SANITIZER_REPORT = re.compile(r"^==\d+==ERROR: \w+Sanitizer|^\S+:\d+:\d+: runtime error: ", re.MULTILINE)


def sanitizer_report(output):
    """The part of the game's standard error from its first sanitizer report on, or None."""
    found = _SANITIZER_REPORT.search(output or "")
    return output[found.start():] if found else None


class SanitizerReport(AssertionError):
    pass


def check_no_sanitizer_report(output):
    """Fails with the report, as written, where the game's output holds one."""
    report = sanitizer_report(output)
    if report:
        raise SanitizerReport("the game's sanitizers reported a fault:\n" + report)


class ErrorOutput:
    """The game's standard error, read as it comes."""

    def __init__(self, stream):
        self.stream = stream
        self.lock = threading.Lock()
        self.data = b""
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for chunk in iter(lambda: self.stream.read1(4096), b""):
            with self.lock:
                self.data += chunk

    def text(self, wait=0):
        """Everything read so far; with `wait`, first waits that long for the end of the stream."""
        if wait:
            self.thread.join(wait)
        with self.lock:
            return self.data.decode(errors="replace")

    def close(self):
        self.thread.join(5)
        # A process the game left behind may hold the pipe open: then the reader stays blocked
        # in it, and closing the stream under it would block as well.
        if not self.thread.is_alive():
            self.stream.close()


class Started:
    """A context manager over start() and close(): whatever start() began, close() ends,
    also when start() fails half-way."""

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start_for(self, test):
        """Starts; ends when the unittest case `test` does, pass or fail. Returns itself."""
        self.__enter__()
        test.addCleanup(self.close)
        return self


def stable_picture(grab, pause=0.15, timeout=30, what="the board"):
    """grab() once two of its pictures `pause` seconds apart agree."""
    deadline = time.monotonic() + timeout
    previous = grab()
    while True:
        time.sleep(pause)
        shot = grab()
        if shot == previous:
            return shot
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} kept changing")
        previous = shot


class Watched:
    """A running game whose client area can be grabbed and that takes keys: needs
    check_running(), client_shot(), keys(), drawn() and wait_idle() of the rig it runs on."""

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

    def stable_client(self, timeout=30):
        """The client area once two grabs 150 ms apart agree."""
        return stable_picture(self.client_shot, timeout=timeout)

    def settle(self):
        """Waits for the end of any cascade, proven by a key that resolves a still board
        once: its drawing comes only after everything typed before it."""
        self.wait_idle()
        mark = self.drawn()
        self.keys("F8")
        self.wait_idle(mark, at_least=1)
        return self.stable_client()

    def board(self):
        return Board(self.settle())

    # Game actions.

    def new_game(self):
        mark = self.drawn()
        self.keys("ctrl+n")
        self.wait_idle(mark, at_least=1)
        board = self.board()
        assert not board.problems(), "\n".join(board.problems()) + "\n" + board.describe()
        return board

    def move_cursor(self, start, goal):
        keys = grid.path_to(start, goal)
        if keys:
            self.keys(*keys)
        return self.poll(lambda shot: Board(shot).cursor() == goal, what=f"the cursor at {goal}")


class GameExited(AssertionError):
    pass


class Session(Started, Watched):
    """One X server with one game in it. Use as a context manager: both go at the end.

    `environment` changes the game's environment: a name with a value sets it, with None
    removes it. `scale` is the QT_SCALE_FACTOR the game runs at; left out, the scale the
    launcher's setup gives (see launcher.py). A launcher's window manager runs in the X server."""

    def __init__(self, program, screen="1024x768x24", scale=None, environment=None):
        self.program = program
        self.screen = screen
        self.launcher = launcher.Launcher()
        self.scale = self.launcher.scale if scale is None else scale
        self.window_manager = None
        self.environment = dict(environment or {})
        self.xvfb = None
        self.game = None
        self.display = None
        self.drawings = None
        self.errors = None
        self._wine_retried = False  # a start Wine itself failed has been tried again
        self.sanitizers_heard = False  # a sanitizer report was shown already
        self.window = None
        self.workdir = tempfile.mkdtemp(prefix="glintorb-e2e-")

    # Start and stop.

    def start(self):
        self._start_xvfb()
        if self.launcher.window_manager:
            self._start_window_manager()
        self.launcher.prepare(self.game_environment())
        self.start_game()

    def _start_window_manager(self):
        # Running once it holds the screen's window manager selection.
        log = open(os.path.join(self.workdir, "window-manager.log"), "wb")
        with log:
            self.window_manager = subprocess.Popen([self.launcher.window_manager], env=self.env,
                                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                                   preexec_fn=_child_setup)
        selection = self.display.intern_atom("WM_S0")
        deadline = time.monotonic() + START_TIMEOUT
        while self.display.get_selection_owner(selection) == X.NONE:
            if self.window_manager.poll() is not None or time.monotonic() > deadline:
                with open(os.path.join(self.workdir, "window-manager.log")) as written:
                    raise RuntimeError("the window manager did not start: " + written.read())
            time.sleep(0.05)

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        with open(os.path.join(self.workdir, "xvfb.log"), "wb") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-br", "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log, preexec_fn=_child_setup)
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

    def game_environment(self):
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(self.env, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb", **self.launcher.environment())
        if self.scale != 1:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        for name, value in self.environment.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def start_game(self):
        self._launch_game()
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            try:
                self.check_running()
            except GameExited:
                if not self._ended_by_wine_before_it_ran():
                    raise
                # Wine's own failure, shown by its log: the game never ran. Said, and tried once more.
                print(f"Wine ended the game at its start, before the game ran (status {self.game.returncode};"
                      f" Wine's log: {self.wine_log()!r}); starting it once more", file=sys.stderr, flush=True)
                self.errors.close()
                self._launch_game()
                self.check_running()
            found = self.xdotool("search", "--onlyvisible", "--pid", str(self.game.pid), "--name", "^Glintorb$",
                                 check=False).split()
            if found:
                break
            if time.monotonic() > deadline:
                raise AssertionError("the game's window did not appear" + self._start_report())
            time.sleep(0.05)
        assert len(found) == 1, f"expected one game window, found {found}" + self._start_report()
        self.window_id = int(found[0])
        self.window = self.display.create_resource_object("window", self.window_id)
        self.drawings = Drawings(self.display_name, self.window_id, CLIENT_HEIGHT * self.scale)
        # Painted: the menu bar shows its titles above a bare board. Before its first paint
        # the window shows only the X server's black.
        while not self._painted():
            self.check_running()
            if time.monotonic() > deadline:
                raise AssertionError("the game's window was not painted" + self._start_report())
            time.sleep(0.05)
        self.focus()
        self.launcher.wait_foreground(self.game_environment(), "Glintorb")

    def _launch_game(self):
        self.game = subprocess.Popen(self.launcher.command(self.program), env=self.game_environment(),
                                     stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=_child_setup)
        self.errors = ErrorOutput(self.game.stderr)

    def _ended_by_wine_before_it_ran(self):
        """Whether Wine ended the game at its start, before any of the game's code ran: Wine
        logged its own failure to set the process up (its address space, as seen in a CI run:
        "failed to map the shared user data"), and the game wrote nothing, where each of its
        own fatal paths writes a line before anything else. Once a session at the most."""
        if not self.launcher.wine or self._wine_retried or self.said():
            return False
        self._wine_retried = True
        return "virtual_alloc_first_teb" in self.wine_log() or "failed to map" in self.wine_log()

    def _painted(self):
        x, y, width, height = self.geometry()
        board_height = CLIENT_HEIGHT * self.scale
        if width != CLIENT_WIDTH * self.scale or height <= board_height:
            return False
        shot = self.grab(x, y, width, height)
        board = shot.crop(0, height - board_height, width, board_height)
        bar = shot.crop(0, 0, width, height - board_height)
        return board.only(BACKGROUND) and any(is_dark(bar.pixel(i, j)) for i in range(width) for j in range(bar.height))

    def _start_report(self):
        """For a start that fails with the game running: what it said, and what Windows shows
        of it (a box that tells why, where the game shows one)."""
        report = f"; the game said: {self.said()!r}"
        log = self.wine_log()
        if log:
            report += f"; Wine's log: {log!r}"
        shown = self.launcher.windows_shown(self.game_environment(), "Glintorb")
        if shown is not None:
            report += "; Windows shows:\n" + shown
        return report

    def check_running(self):
        if self.game.poll() is not None:
            # Gone: what it wrote last may still be in the pipe.
            said = self.said(wait=2)
            report = sanitizer_report(said)
            self.sanitizers_heard = self.sanitizers_heard or bool(report)
            log = self.wine_log()
            raise GameExited(f"the game ended with status {self.game.returncode}; it said: "
                             + (f"\n{report}" if report else repr(said))
                             + (f"; Wine's log: {log!r}" if log else ""))

    def _lines(self, wine, wait=0):
        text = self.errors.text(wait) if self.errors else ""
        return "".join(line for line in text.splitlines(keepends=True) if bool(WINE_LOG_LINE.match(line)) == wine)

    def said(self, wait=0):
        """What the game wrote on its standard error so far, without Wine's log."""
        return self._lines(False, wait)

    def wine_log(self, wait=0):
        """What Wine logged on the game's standard error so far (only its errors, unless a test
        asks Wine for more: see launcher.py)."""
        return self._lines(True, wait)

    def printed_lines(self):
        """The lines the game wrote on its standard error, once it has ended."""
        return self.said(wait=5).splitlines()

    def wait_exit(self, timeout=IDLE_TIMEOUT):
        """The game's exit status (negative: the signal that ended it); fails if it does not end in time."""
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the game did not end within {timeout} s") from None

    def watch_until_exit(self, timeout=IDLE_TIMEOUT):
        """Grabs the board until the game ends; returns the last grab that still showed the field."""
        x, y = self.client_origin()
        width, height = CLIENT_WIDTH * self.scale, CLIENT_HEIGHT * self.scale
        last = None
        deadline = time.monotonic() + timeout
        while self.game.poll() is None:
            if time.monotonic() > deadline:
                raise AssertionError(f"the game did not end within {timeout} s")
            shot = self.grab(x, y, width, height)
            if shot.pixel(0, 0) == WHITE and shot.pixel(width - 1, height - 1) == WHITE:
                last = shot
            time.sleep(0.005)
        return last

    def kill_x_server(self):
        """Ends the X server at once, as a crash of the server or a lost connection to it does."""
        self._close_connections()
        self.xvfb.kill()
        self.xvfb.wait()
        self._remove_server_files()

    def _remove_server_files(self):
        # A server that was killed leaves its lock file and socket in /tmp: take away ours.
        if not getattr(self, "display_name", None):
            return
        number = self.display_name.lstrip(":")
        lock = f"/tmp/.X{number}-lock"
        try:
            with open(lock) as held:
                if int(held.read().strip()) != self.xvfb.pid:
                    return
        except (OSError, ValueError):
            return
        for path in (lock, f"/tmp/.X11-unix/X{number}"):
            try:
                os.unlink(path)
            except FileNotFoundError:
                pass

    def _close_connections(self):
        if self.drawings is not None:
            self.drawings.close()
            self.drawings = None
        if self.display is not None:
            try:
                self.display.close()
            except Exception:
                pass
            self.display = None

    def close(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        if self.game is not None or self.launcher.holder is not None:
            self.launcher.stop(self.game_environment())
        if self.window_manager is not None and self.window_manager.poll() is None:
            terminate(self.window_manager)
        if self.xvfb is not None and self.xvfb.poll() is None:
            # Asked to stop, the server removes its lock file and socket itself.
            if not terminate(self.xvfb):
                self._remove_server_files()
        if self.errors is not None:
            self.errors.close()
        self._close_connections()
        shutil.rmtree(self.workdir, ignore_errors=True)
        # Last, once all is taken down: a report fails the test even where the game went on.
        if self.errors is not None and not self.sanitizers_heard:
            self.sanitizers_heard = True
            check_no_sanitizer_report(self.errors.text())

    # Input.

    def xdotool(self, *args, check=True):
        return xdotool.run(self.env, *args, check=check)

    def focus(self, window_id=None):
        if self.window_manager is not None:
            # Asked of the window manager, as a click on the window does: Wine makes a window
            # the active one only when the window manager hands it the focus.
            self.xdotool("windowactivate", "--sync", str(window_id or self.window_id))
        else:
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
        """What a window manager sends when its close button is pressed: WM_DELETE_WINDOW.
        Where a window manager runs, it is asked to close the window, as its button does."""
        window = self.display.create_resource_object("window", window_id or self.window_id)
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        supported = window.get_wm_protocols() or []
        assert delete in supported, "the window does not take WM_DELETE_WINDOW"
        if self.window_manager is not None:
            close = self.display.intern_atom("_NET_CLOSE_WINDOW")
            # Source 2: a pager or other tool acting for the user.
            event = protocol.event.ClientMessage(window=window, client_type=close,
                                                 data=(32, [X.CurrentTime, 2, 0, 0, 0]))
            self.root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        else:
            event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                 data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            window.send_event(event, event_mask=X.NoEventMask)
        self.display.sync()

    # Waiting.

    def drawn(self):
        """How many drawings of the game have reached the board so far (see Drawings)."""
        return self.drawings.drawn()

    def wait_idle(self, mark=None, at_least=0, quiet=QUIET_SECONDS, timeout=IDLE_TIMEOUT):
        """Waits until at least `at_least` drawings reached the board after `mark` and then none
        for `quiet` seconds: the cascades have ended. Returns how many came after `mark`."""
        mark = self.drawn() if mark is None else mark
        deadline = time.monotonic() + timeout
        last_count, last_change = -1, time.monotonic()
        while True:
            self.check_running()
            count = self.drawn()
            now = time.monotonic()
            if count != last_count:
                last_count, last_change = count, now
            elif count - mark >= at_least and now - last_change >= quiet:
                return count - mark
            if now > deadline:
                raise AssertionError(f"still busy after {timeout} s: {count - mark} drawings, {at_least} awaited; "
                                     + self.situation())
            time.sleep(0.02)

    def situation(self):
        """Where the keys go and what the game's threads are doing, for a failure's message:
        a key lost to another window and a game stopped or blocked look alike from outside."""
        parts = [f"the game's window {self.window_id:#x}"]
        try:
            focus = self.display.get_input_focus().focus
            parts.append(f"the X focus {getattr(focus, 'id', focus):#x}")
            active = self.root.get_full_property(self.display.intern_atom("_NET_ACTIVE_WINDOW"), X.AnyPropertyType)
            if active is not None and len(active.value):
                parts.append(f"the active window {active.value[0]:#x}")
            parts.append(f"its map state {self.window.get_attributes().map_state}")
        except error.XError as problem:
            parts.append(f"X: {problem}")
        parts.append(thread_states(self.game.pid))
        return "; ".join(parts)

    def keys_handled(self, while_waiting=lambda shot: None):
        """Waits until the game has handled every key typed so far, also where they draw nothing
        (before the first New game): the Game menu that Alt+G opens can only show after them.
        Meanwhile hands each grab of the board to while_waiting. Returns the count of drawings
        (see drawn) at the time the menu showed, then closes the menu."""
        self.keys("alt+g")
        deadline = time.monotonic() + IDLE_TIMEOUT
        while True:
            self.check_running()
            shot = self.client_shot()
            # Looked for after the grab: a grab taken with no menu up shows the board alone.
            menus = [w[0] for w in self.top_windows() if w[1]]
            if menus:
                break
            while_waiting(shot)
            if time.monotonic() > deadline:
                raise AssertionError(f"the Game menu did not open within {IDLE_TIMEOUT} s")
            time.sleep(0.02)
        drawn = self.drawn()
        self.keys(*self.launcher.menu_leaving_keys())
        deadline = time.monotonic() + START_TIMEOUT
        while any(w[0] in menus for w in self.top_windows()):
            self.check_running()
            if time.monotonic() > deadline:
                raise AssertionError("the Game menu did not close on Escape")
            time.sleep(0.02)
        return drawn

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
        # The board fills the window below the menu bar: the bottom-left 156 x 155, times the scale.
        x, y, width, height = self.geometry()
        board_width, board_height = CLIENT_WIDTH * self.scale, CLIENT_HEIGHT * self.scale
        assert width == board_width and height > board_height, f"unexpected window size {width} x {height}"
        return x, y + height - board_height

    def client_shot(self):
        x, y = self.client_origin()
        return self.grab(x, y, CLIENT_WIDTH * self.scale, CLIENT_HEIGHT * self.scale)

    def window_shot(self):
        return self.grab(*self.geometry())

    # Other windows.

    def top_windows(self):
        """Viewable top-level windows: (id, override-redirect, name). A window manager's frame
        stands for the program's window inside it."""
        found = []
        for child in self.root.query_tree().children:
            try:
                attributes = child.get_attributes()
                if attributes.map_state != X.IsViewable:
                    continue
                if self.window_manager is not None:
                    # A window manager keeps a window of its own off the screen.
                    geometry = child.get_geometry()
                    if geometry.x + geometry.width <= 0 or geometry.y + geometry.height <= 0:
                        continue
                window = child
                if self.window_manager is not None and not attributes.override_redirect:
                    window = self._client_in(child) or child
                name = window.get_wm_name()
            except error.XError:
                continue  # gone meanwhile
            found.append((window.id, bool(attributes.override_redirect), name))
        return found

    def _client_in(self, frame):
        """The program's window inside a window manager's frame: the one with WM_STATE."""
        state = self.display.intern_atom("WM_STATE")
        pending = [frame]
        while pending:
            window = pending.pop(0)
            if window.get_full_property(state, X.AnyPropertyType) is not None:
                return window
            pending += window.query_tree().children
        return None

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

    def open_menu(self, title):
        """Opens the Game (title 0) or Help (title 1) menu with the mouse. Returns the menu's
        window, its picture and the (first, last) rows of each of its text entries."""
        x, y, width, height = self.geometry()
        # A box that opened over the bar and was moved away leaves it to be repainted: wait
        # until two grabs in a row show the two titles.
        deadline = time.monotonic() + START_TIMEOUT
        previous = None
        while True:
            self.check_running()
            bar = self.grab(x, y, width, height - CLIENT_HEIGHT * self.scale)
            titles = dark_runs([any(is_dark(bar.pixel(i, j)) for j in range(bar.height))
                                 for i in range(bar.width)], gap=self.launcher.letter_gap() * self.scale)
            if len(titles) == 2 and bar == previous:
                break
            if time.monotonic() > deadline:
                raise AssertionError(f"expected the titles Game and Help in the menu bar, found {titles}")
            previous = bar
            time.sleep(0.05)
        self.click(self.window_id, sum(titles[title]) // 2, bar.height // 2)
        menu = self.wait_for_window(lambda w: w[1], what="the menu")[0]
        menu_window = self.display.create_resource_object("window", menu)
        picture = self.grab(*self.geometry(menu_window))
        entries = dark_runs([any(is_dark(picture.pixel(i, j)) for i in range(picture.width))
                              for j in range(picture.height)], gap=4 * self.scale)
        return menu, picture, entries

    def open_help(self, item, move_away=True):
        """Opens Help > Info (item 0) or Help > Instructions (item 1) with the mouse; returns the box."""
        before = set(self.boxes())
        menu, picture, entries = self.open_menu(1)
        assert len(entries) == 2, f"expected Info and Instructions in the Help menu, found rows {entries}"
        self.click(menu, picture.width // 2, sum(entries[item]) // 2)
        box = self.wait_for_window(lambda w: w[0] not in before and w[0] in self.boxes(), what="the message box")[0]
        if move_away:
            # Out of the board's way, so the board can still be read: to the screen's corner
            # farthest from the game's window.
            x, y, width, height = self.geometry()
            box_width, box_height = self.geometry(self.display.create_resource_object("window", box))[2:]
            screen = self.display.screen()
            left = 0 if 2 * x + width > screen.width_in_pixels else screen.width_in_pixels - box_width - 10
            top = 0 if 2 * y + height > screen.height_in_pixels else screen.height_in_pixels - box_height - 40
            self.xdotool("windowmove", "--sync", str(box), str(left), str(top))
        return box

    def dismiss(self, box):
        """Presses the box's OK button from the keyboard and waits until the box has gone."""
        self.focus(box)
        self.keys("Return")
        deadline = time.monotonic() + START_TIMEOUT
        while box in self.boxes():
            self.check_running()
            if time.monotonic() > deadline:
                raise AssertionError("the message box did not close on Return")
            time.sleep(0.02)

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


def dark_runs(flags, gap=4):
    """(first, last) index of each run of True, runs closer than `gap` apart joined."""
    runs = []
    for index, flag in enumerate(flags):
        if not flag:
            continue
        if runs and index - runs[-1][1] <= gap:
            runs[-1] = (runs[-1][0], index)
        else:
            runs.append((index, index))
    return runs
