# Runs the real game on a private headless sway: types and clicks through our virtual input
# client, photographs with grim, and counts the game's cascade passes from outside with strace.
import ctypes
import glob
import json
import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import threading
import time

import driver
import harness
from harness import CLIENT_HEIGHT, CLIENT_WIDTH, WHITE, Shot
# Also for the benchmarks, which count passes through this rig.
from passes import PassCounter, new_game_passes_that_change, picture_changes  # noqa: F401

# ctest reads this status as "skipped" (the test's SKIP_RETURN_CODE).
SKIP_STATUS = 77

START_TIMEOUT = 60
IDLE_TIMEOUT = 120
# A pass sleeps 100 ms; a longer silence after the last one means the cascade is over.
QUIET_SECONDS = 0.6
# How long a key that redraws the board may take to show once the game has the keys, and
# how many such keys the game may miss while the focus comes to it.
FOCUS_SECONDS = 5
FOCUS_TRIES = 5

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # A ctest time-out kills the runner; what it started goes with it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def input_client():
    return os.environ.get("GLINTORB_WAYLAND_INPUT", "")


def missing_tools():
    """What this machine lacks for the rig, as the names to install; empty when nothing."""
    missing = [package for tool, package in (("sway", "sway"), ("swaymsg", "sway"), ("grim", "grim"),
                                             ("strace", "strace"), ("setpriv", "util-linux"))
               if shutil.which(tool) is None]
    # The build says where its Qt keeps plugins; without it, look where Debian puts them.
    plugin = os.environ.get("GLINTORB_QT_WAYLAND_PLUGIN")
    found = os.path.exists(plugin) if plugin else glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so")
    if not found:
        missing.append("qt6-wayland")
    if not os.access(input_client(), os.X_OK):
        missing.append("libwayland-dev libxkbcommon-dev (for the input client, then rebuild)")
    return sorted(set(missing), key=missing.index)


def read_ppm(data):
    """The binary PPM that grim writes: P6, width, height, 255, then RGB rows."""
    fields, offset = [], 0
    while len(fields) < 4:
        while data[offset:offset + 1].isspace():
            offset += 1
        start = offset
        while not data[offset:offset + 1].isspace():
            offset += 1
        fields.append(data[start:offset])
    offset += 1
    assert fields[0] == b"P6" and fields[3] == b"255", f"not an 8-bit binary PPM: {fields}"
    width, height = int(fields[1]), int(fields[2])
    rgb = data[offset:offset + 3 * width * height]
    assert len(rgb) == 3 * width * height, "short PPM"
    return Shot(width, height, rgb)


GameExited = harness.GameExited


class Desktop(harness.Started):
    """A headless sway of our own with its outputs, and our input client on it. Use as a
    context manager: everything it started ends with it."""

    def __init__(self, outputs=((1024, 768, 1),)):
        self.outputs = outputs  # (width, height, scale) each, side by side from the left
        self.sway = None
        self.input = None
        self.workdir = tempfile.mkdtemp(prefix="glintorb-wayland-")

    def start(self):
        self._start_sway()
        self._start_input()

    def _start_sway(self):
        # sway will not run as root: it runs as nobody, in a runtime folder of its own.
        os.chmod(self.workdir, 0o755)
        self.runtime = os.path.join(self.workdir, "runtime")
        cache = os.path.join(self.workdir, "cache")
        os.mkdir(self.runtime, 0o700)
        os.mkdir(cache, 0o700)
        as_root = os.geteuid() == 0
        if as_root:
            nobody = pwd.getpwnam("nobody")
            for folder in (self.runtime, cache):
                os.chown(folder, nobody.pw_uid, nobody.pw_gid)
        config = os.path.join(self.workdir, "sway.config")
        lines, left = [], 0
        for index, (width, height, scale) in enumerate(self.outputs):
            lines.append(f"output HEADLESS-{index + 1} resolution {width}x{height} position {left} 0 scale {scale}")
            left += width // scale
        self.layout_width = left
        self.layout_height = max(height // scale for width, height, scale in self.outputs)
        lines += ["xwayland disable", "focus_follows_mouse no"]
        with open(config, "w") as file:
            file.write("\n".join(lines) + "\n")
        os.chmod(config, 0o644)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.workdir,
               "XDG_RUNTIME_DIR": self.runtime, "XDG_CACHE_HOME": cache,
               "WLR_BACKENDS": "headless", "WLR_HEADLESS_OUTPUTS": str(len(self.outputs)),
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        command = ["sway", "-c", config]
        if as_root:
            command = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}", "--clear-groups",
                       "--pdeathsig=KILL", *command]
        self.sway_log = os.path.join(self.workdir, "sway.log")
        with open(self.sway_log, "wb") as log:
            self.sway = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                         preexec_fn=_die_with_parent)
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            if self.sway.poll() is not None:
                raise RuntimeError(f"sway ended with status {self.sway.returncode}: {self.log_tail()}")
            sockets = [name for name in os.listdir(self.runtime)
                       if name.startswith("wayland-") and not name.endswith(".lock")]
            ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            if sockets and ipc:
                self.wayland_display = os.path.join(self.runtime, sockets[0])
                self.swaysock = ipc[0]
                active = [o for o in self.swaymsg("-t", "get_outputs", check=False) or [] if o.get("active")]
                if len(active) == len(self.outputs):
                    break
            if time.monotonic() > deadline:
                raise RuntimeError("sway did not come up: " + self.log_tail())
            time.sleep(0.05)
        self.env = {name: value for name, value in os.environ.items()
                    if not name.startswith(("QT_", "WAYLAND_", "SWAYSOCK", "DISPLAY"))}
        self.env["WAYLAND_DISPLAY"] = self.wayland_display

    def _start_input(self):
        # A sanitized build's client is checked for its own leaks by no test: the game's count.
        env = dict(self.env, ASAN_OPTIONS=self.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        self.input = subprocess.Popen([input_client(), str(self.layout_width), str(self.layout_height)], env=env,
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                      preexec_fn=_die_with_parent)
        answer = self.input.stdout.readline().strip()
        if answer != "ready":
            raise RuntimeError(f"the input client did not start (it said {answer!r})")
        self.park_pointer()

    def log_tail(self):
        with open(self.sway_log, errors="replace") as log:
            return "".join(log.readlines()[-15:])

    def close(self):
        if self.input is not None:
            try:
                self.input.stdin.close()  # its end of input: the client leaves
            except BrokenPipeError:
                pass
            harness.wait_or_kill(self.input, 5)
            self.input.stdout.close()
        if self.sway is not None and self.sway.poll() is None:
            harness.terminate(self.sway)
        shutil.rmtree(self.workdir, ignore_errors=True)

    # The compositor.

    def swaymsg(self, *args, check=True):
        """swaymsg's answer, parsed; for commands, fails unless every one succeeded."""
        result = subprocess.run(["swaymsg", "-s", self.swaysock, "-r", *args], capture_output=True, text=True,
                                timeout=60)
        try:
            answer = json.loads(result.stdout) if result.stdout.strip() else None
        except json.JSONDecodeError:
            answer = None
        if check:
            if result.returncode != 0 or answer is None:
                raise AssertionError(f"swaymsg {' '.join(args)} failed: {result.stdout}{result.stderr}")
            if isinstance(answer, list) and answer and isinstance(answer[0], dict) and "success" in answer[0]:
                failed = [reply for reply in answer if not reply.get("success")]
                if failed:
                    raise AssertionError(f"swaymsg {' '.join(args)}: {failed}")
        return answer

    def views(self):
        """Every window on the desktop: (con_id, pid, title, x, y, width, height) of its content."""
        found = []

        def walk(node):
            if node.get("pid") and node.get("type") in ("con", "floating_con"):
                rect, inner = node["rect"], node["window_rect"]
                found.append((node["id"], node["pid"], node.get("name"), rect["x"] + inner["x"],
                              rect["y"] + inner["y"], inner["width"], inner["height"]))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.swaymsg("-t", "get_tree"))
        return found

    # Input: each call returns once the compositor has handled it.

    def send(self, command):
        self.input.stdin.write(command + "\n")
        self.input.stdin.flush()
        answer = self.input.stdout.readline().strip()
        if answer != "ok":
            raise AssertionError(f"input client, {command!r}: {answer or 'no answer'}")

    def keys(self, *combinations):
        for combination in combinations:
            self.send(f"key {combination}")

    def click(self, x, y):
        """A left click; then the pointer goes to the layout's far corner, out of the pictures."""
        self.send(f"click {x} {y}")
        self.park_pointer()

    def park_pointer(self):
        self.send(f"move {self.layout_width - 1} {self.layout_height - 1}")

    # Pictures.

    def grab(self, left, top, width, height):
        result = subprocess.run(["grim", "-t", "ppm", "-g", f"{left},{top} {width}x{height}", "-"], env=self.env,
                                capture_output=True, timeout=60)
        if result.returncode != 0:
            raise AssertionError(f"grim failed: {result.stderr.decode(errors='replace')}")
        shot = read_ppm(result.stdout)
        assert (shot.width, shot.height) == (width, height), \
            f"grim gave {shot.width} x {shot.height} for {width} x {height}: the area spans a scaled output"
        return shot


    def stable_grab(self, left, top, width, height, timeout=30):
        """A picture once two taken 100 ms apart agree."""
        return harness.stable_picture(lambda: self.grab(left, top, width, height), pause=0.1, timeout=timeout,
                                      what="the picture")


class Game(driver.Driver):
    """The game on a desktop, run under strace, which records its 100 ms sleeps in a file: the
    driver (see driver.py) of sway, and the base of those of weston and the nested compositors.
    `environment` adds to the game's environment."""

    def __init__(self, desktop, program, environment=None, owns_desktop=False):
        self.desktop = desktop
        # A desktop of the game's own is started with it and ends with it.
        self.owns_desktop = owns_desktop
        self.program = program
        self.environment = dict(environment or {})  # added to the game's
        self.process = None  # strace, whose child is the game
        self.passes = None
        self.origin_seen = None  # where client_origin() last found the board
        self.stderr = b""
        self.sanitizers_heard = False  # a sanitizer report was shown already


    def start_desktop(self):
        if self.owns_desktop:
            self.desktop.start()

    def start(self):
        self.start_desktop()
        before = {view[0] for view in self.desktop.views()}
        self.launch()
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            self.check_running()
            new = [view for view in self.desktop.views() if view[0] not in before and view[2] == "Glintorb"]
            if new:
                self.con_id, self.pid = new[0][0], new[0][1]
                # A surface shows once it has its first buffer: the bare board area is the first paint.
                if self.client_shot().only(harness.BACKGROUND):
                    break
            if time.monotonic() > deadline:
                raise AssertionError("the game's window did not appear")
            time.sleep(0.05)
        self.focus()

    def launch(self):
        """Starts the game under strace, with a runtime folder of its own; returns at once."""
        workdir = tempfile.mkdtemp(prefix="game-", dir=self.desktop.workdir)
        runtime = os.path.join(workdir, "runtime")
        os.mkdir(runtime, 0o700)
        trace = os.path.join(workdir, "sleeps.strace")
        env = dict(self.desktop.env, QT_QPA_PLATFORM="wayland", XDG_RUNTIME_DIR=runtime, **self.environment)
        if env.get("ASAN_OPTIONS"):
            # LeakSanitizer stops the game's threads with ptrace, which strace holds already.
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
        self.process = subprocess.Popen(
            ["strace", "-f", "--seccomp-bpf", "-qq", "-ttt", "-e", "trace=clock_nanosleep,nanosleep", "-e",
             "signal=none", "-o", trace, "setpriv", "--pdeathsig=KILL", "--", self.program],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            preexec_fn=_die_with_parent)
        self._stderr_reader = threading.Thread(target=self._read_stderr, daemon=True)
        self._stderr_reader.start()
        self.passes = PassCounter(trace)

    def _read_stderr(self):
        with self.process.stderr:
            self.stderr = self.process.stderr.read()

    def check_running(self):
        if self.process.poll() is not None:
            report = harness.sanitizer_report("\n".join(self.complaints()))
            self.sanitizers_heard = self.sanitizers_heard or bool(report)
            raise GameExited(f"the game ended with status {self.process.returncode}; it said: "
                             + (f"\n{report}" if report else f"{self.complaints()}"))

    def close(self):
        if self.process is not None:
            if self.process.poll() is None:
                # The game dies with strace, its parent (setpriv --pdeathsig above).
                self.process.kill()
            self.process.wait()
            self._stderr_reader.join(5)
        if self.passes is not None:
            self.passes.stop()
        if self.owns_desktop:
            self.desktop.close()
        # A report fails the test even where the game went on.
        if self.process is not None and not self.sanitizers_heard:
            self.sanitizers_heard = True
            harness.check_no_sanitizer_report(self.stderr.decode(errors="replace"))

    def complaints(self):
        """The non-empty lines the game wrote on stderr (nothing, in a normal session)."""
        if self.process.poll() is not None:
            self._stderr_reader.join(5)
        return [line for line in self.stderr.decode(errors="replace").splitlines() if line.strip()]

    def wait_exit(self, timeout=IDLE_TIMEOUT):
        """The exit status (negative: the signal that ended it); None when it is still running
        after timeout seconds."""
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        self.passes.stop()  # after reading the trace to its end
        return status

    # Windows.

    def windows(self):
        return [view for view in self.desktop.views() if view[1] == self.pid]

    def geometry(self):
        for view in self.windows():
            if view[0] == self.con_id:
                return view[3:]
        raise AssertionError("the game's window is gone")

    def boxes(self):
        return [view[0] for view in self.windows() if view[0] != self.con_id]

    def focus(self, con_id=None):
        self.desktop.swaymsg(f"[con_id={con_id or self.con_id}] focus")

    def request_close(self, con_id=None):
        """What the close button sends on Wayland: xdg_toplevel.close."""
        self.desktop.swaymsg(f"[con_id={con_id or self.con_id}] kill")

    # Input.

    def keys(self, *combinations):
        self.check_running()
        self.desktop.keys(*combinations)

    # Looking.

    def client_origin(self):
        x, y, width, height = self.geometry()
        assert width == CLIENT_WIDTH and height > CLIENT_HEIGHT, f"unexpected window size {width} x {height}"
        self.origin_seen = x, y + height - CLIENT_HEIGHT
        return self.origin_seen

    def client_shot(self):
        return self.desktop.grab(*self.client_origin(), CLIENT_WIDTH, CLIENT_HEIGHT)

    def window_shot(self):
        return self.desktop.grab(*self.geometry())

    def stable_client(self):
        return self.desktop.stable_grab(*self.client_origin(), CLIENT_WIDTH, CLIENT_HEIGHT)

    # Waiting.

    def drawn(self):
        """How many passes the game has made so far: a key's drawing comes in one."""
        return self.passes.count()

    def wait_idle(self, mark=None, at_least=0, quiet=QUIET_SECONDS, timeout=IDLE_TIMEOUT):
        """Waits until `at_least` passes came after `mark` and then none for `quiet` seconds;
        returns the start times of the passes after `mark`."""
        mark = self.passes.count() if mark is None else mark
        deadline = time.monotonic() + timeout
        while True:
            self.check_running()
            count, last = self.passes.count(), self.passes.last()
            if count - mark >= at_least and (last is None or time.time() - last >= quiet + 0.1):
                return self.passes.since(mark)
            if time.monotonic() > deadline:
                raise AssertionError(f"still busy after {timeout} s: {count - mark} passes, {at_least} awaited")
            time.sleep(0.02)

    def watch_cascade(self):
        """Ctrl+N, with Ctrl pressed first and its own pass over, photographed without pause
        until the cascade ends: (passes made, the picture before, the pictures during it)."""
        mark = self.passes.count()
        self.desktop.send("press ctrl")
        self.wait_idle(mark, at_least=1)
        left, top = self.client_origin()
        before = self.stable_client()
        mark = self.passes.count()
        self.desktop.send("key n")
        pictures = []
        deadline = time.monotonic() + IDLE_TIMEOUT
        while True:
            pictures.append(self.desktop.grab(left, top, CLIENT_WIDTH, CLIENT_HEIGHT))
            if self.passes.count() > mark and time.time() - self.passes.last() > QUIET_SECONDS + 0.1:
                break
            if time.monotonic() > deadline:
                raise AssertionError(f"the cascade did not end within {IDLE_TIMEOUT} s")
        self.desktop.send("release ctrl")
        return len(self.passes.since(mark)), before, pictures

    # Game actions.

    def resolve_empty_board(self):
        """Before the first game, Ctrl on its own resolves the empty board: more than a second
        of passes that draw nothing. Done once, it keeps them out of what a test times."""
        mark = self.passes.count()
        self.keys("ctrl")
        self.wait_idle(mark, at_least=10)

    def _open_menu(self, title):
        """Opens the Game (title 0) or Help (title 1) menu with a click on its title. Returns
        the menu's place on the screen (left, top, right) and the rows of its text entries."""
        # The menu bar's titles, in the band just above the board: above it a title bar may
        # show, the compositor's or the game's own.
        x, board_top = self.client_origin()
        bar = self.desktop.stable_grab(x, board_top - 16, CLIENT_WIDTH, 12)
        titles = harness.dark_runs([any(harness.is_dark(bar.pixel(i, j)) for j in range(bar.height))
                                    for i in range(bar.width)])
        assert len(titles) == 2, f"expected the titles Game and Help in the menu bar, found {titles}"
        below = (x, board_top, CLIENT_WIDTH, CLIENT_HEIGHT)
        unopened = self.desktop.stable_grab(*below)
        self.desktop.click(x + sum(titles[title]) // 2, board_top - 10)
        # The menu is a popup, not a window of the tree: find it as what changed below the bar.
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            self.check_running()
            opened = self.desktop.grab(*below)
            changed = [(i, j) for j in range(opened.height) for i in range(opened.width)
                       if opened.pixel(i, j) != unopened.pixel(i, j)]
            if changed:
                time.sleep(0.2)  # let it finish drawing
                opened = self.desktop.grab(*below)
                break
            assert time.monotonic() < deadline, f"menu {title} did not open"
            time.sleep(0.05)
        left = min(i for i, j in changed)
        right = max(i for i, j in changed)
        bottom = max(j for i, j in changed)
        rows = harness.dark_runs([any(harness.is_dark(opened.pixel(i, j)) for i in range(left + 2, right - 1))
                                  for j in range(0, bottom - 1)])
        return (x + left, board_top, x + right), rows

    def choose(self, title, entry):
        (left, top, right), rows = self._open_menu(title)
        assert len(rows) == 2, f"expected two entries in menu {title}, found rows {rows}"
        self.desktop.click((left + right) // 2, top + sum(rows[entry]) // 2)

    def open_help(self, item):
        """Opens Help > Info (item 0) or Help > Instructions (item 1) with the pointer; moves the
        box out of the board's way and returns its con_id."""
        before = set(self.boxes())
        self.choose(1, item)
        box = self.new_box(before)
        self.desktop.swaymsg(f"[con_id={box}] move position 0 0")
        return box

    def new_box(self, before):
        """The box that opened beside those in `before`, once it shows."""
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            self.check_running()
            new = [box for box in self.boxes() if box not in before]
            if new:
                return new[0]
            assert time.monotonic() < deadline, f"the message box did not appear; windows: {self.windows()}"
            time.sleep(0.05)

    def box_shot(self, box):
        return self.desktop.grab(*self.view_geometry(box))

    def view_geometry(self, view):
        for found in self.windows():
            if found[0] == view:
                return found[3:]
        raise AssertionError(f"no window {view}; windows: {self.windows()}")

    # The rest of the driver.

    def click_at(self, x, y):
        self.desktop.click(x, y)

    def give_keys_to_game(self):
        """sway's focus command, as a click on the window gives; returns once the game has the
        keys. A key typed within moments of the focus moving from a box to the game is at times
        lost (seen: the first Ctrl+X in 2 of 8 tries): F8, which only redraws a still board, is
        typed until its pass shows."""
        self.focus()
        for attempt in range(FOCUS_TRIES):
            mark = self.drawn()
            self.keys("F8")
            try:
                self.wait_idle(mark, at_least=1, timeout=FOCUS_SECONDS)
                return
            except GameExited:
                raise
            except AssertionError:
                continue
        raise AssertionError(f"the game did not take the keys in {FOCUS_TRIES} tries once sway had focused it")

    def lose_display(self):
        self.desktop.sway.kill()

    def printed_lines(self):
        return self.complaints()

    def watch_until_exit(self, timeout=IDLE_TIMEOUT):
        # Where the board was last seen: a window asked to close may leave the tree at once.
        left, top = self.origin_seen
        last = None
        deadline = time.monotonic() + timeout
        while self.process.poll() is None:
            if time.monotonic() > deadline:
                raise AssertionError(f"the game did not end within {timeout} s")
            shot = self.desktop.grab(left, top, CLIENT_WIDTH, CLIENT_HEIGHT)
            if shot.pixel(0, 0) == WHITE and shot.pixel(CLIENT_WIDTH - 1, CLIENT_HEIGHT - 1) == WHITE:
                last = shot
        return last
