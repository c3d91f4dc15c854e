# Runs the real game on a desktop compositor (mutter, kwin) nested in a private Xvfb, with a
# session bus of its own. X input sent to the compositor's window reaches its focused client.
# Neither compositor tells an outsider where its windows are, so the game's window is found
# on X screenshots: as what differs from the picture of the empty desktop. The game's cascade
# passes are counted from outside, with strace, as on sway.
import os
import shutil
import subprocess
import tempfile
import time

from Xlib import X, error

import driver
import harness
import wayland_rig
import xdotool

START_TIMEOUT = 60
# The X screen's part beyond the compositor's window.
MARGIN = 64
SOCKET = "wayland-glintorb"
# The corner where the pointer waits, and how long it may take to show there.
POINTER_SIZE = 32
POINTER_TIMEOUT = 3


def missing_programs(programs):
    """Of (program, Debian package) pairs and what every nested rig needs, the packages whose
    program this machine lacks, and qt6-wayland if its plugin is missing."""
    common = (("Xvfb", "xvfb"), ("xdotool", "xdotool"), ("dbus-daemon", "dbus-daemon"), ("strace", "strace"),
              ("setpriv", "util-linux"))
    missing = [package for program, package in (*programs, *common) if shutil.which(program) is None]
    missing += [package for package in wayland_rig.missing_tools() if package == "qt6-wayland"]
    return sorted(set(missing), key=missing.index)


# Each byte quantised two ways, a step apart by half: a change of at most 2 in a byte leaves
# one of the two quantised values alone, a larger one changes both. mutter dithers its
# background anew at each paint, by 1.
_QUANTISED = (bytes(value // 4 for value in range(256)), bytes((value + 2) // 4 for value in range(256)))
_ANY = bytes([0] + [255] * 255)


def changed_bytes(picture, other):
    """For two equal-length byte strings, one byte per byte: 255 where they differ by more
    than 2, else 0. Whole-string operations, fast on a whole screen."""
    masks = []
    for table in _QUANTISED:
        quantised = int.from_bytes(picture.translate(table), "big") ^ int.from_bytes(other.translate(table), "big")
        masks.append(int.from_bytes(quantised.to_bytes(len(picture), "big").translate(_ANY), "big"))
    return (masks[0] & masks[1]).to_bytes(len(picture), "big")


class Desktop(harness.Session):
    """An Xvfb with a session bus and a compositor in it, as a desktop for Game. A subclass
    names the compositor: `name`, compositor_command() and compositor_environment(). Use as a context manager:
    everything it started ends with it."""

    name = None

    def __init__(self, width=1024, height=768):
        super().__init__(None, screen=f"{width + MARGIN}x{height + MARGIN}x24")
        self.width = width
        self.height = height
        self.bus = None
        self.compositor = None
        self.empty = None

    def compositor_command(self, socket):
        """The compositor's command line, to listen on the Wayland socket named."""
        raise NotImplementedError

    def compositor_environment(self):
        """Variables of the compositor's own, beyond the display, bus, home and runtime folder."""
        return {}

    def start(self):
        self.start_xvfb()
        self._start_bus()
        self.start_compositor()

    def _start_bus(self):
        socket = os.path.join(self.workdir, "bus")
        self.bus_address = f"unix:path={socket}"
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--address={self.bus_address}"],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    preexec_fn=harness.child_setup)
        deadline = time.monotonic() + START_TIMEOUT
        while not os.path.exists(socket):
            if self.bus.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the session bus did not start")
            time.sleep(0.02)

    def start_compositor(self):
        """Starts the compositor, each time with a fresh home and runtime folder, and returns
        once its window shows its empty desktop; then takes that picture."""
        self.empty = None
        started = tempfile.mkdtemp(prefix=f"{self.name}-", dir=self.workdir)
        runtime, home = os.path.join(started, "runtime"), os.path.join(started, "home")
        os.mkdir(runtime, 0o700)
        os.mkdir(home, 0o700)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "XDG_RUNTIME_DIR": runtime,
               "DISPLAY": self.display_name, "DBUS_SESSION_BUS_ADDRESS": self.bus_address, **self.compositor_environment()}
        self.compositor_log = os.path.join(started, f"{self.name}.log")
        with open(self.compositor_log, "wb") as log:
            self.compositor = subprocess.Popen(self.compositor_command(SOCKET), env=env, cwd=started, stdin=subprocess.DEVNULL,
                                               stdout=log, stderr=log, preexec_fn=harness.child_setup)
        socket = os.path.join(runtime, SOCKET)
        self.env = {name: value for name, value in self.env.items()
                    if not name.startswith(("QT_", "WAYLAND_", "DBUS_")) and name != "DISPLAY"}
        self.env["WAYLAND_DISPLAY"] = socket
        self.x_env = dict(self.env, DISPLAY=self.display_name)
        del self.x_env["WAYLAND_DISPLAY"]
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            self.check_compositor()
            output = self._output_window()
            if os.path.exists(socket) and output is not None:
                geometry = output.get_geometry()
                if (geometry.width, geometry.height) == (self.width, self.height):
                    break
            if time.monotonic() > deadline:
                raise RuntimeError(f"{self.name} did not come up: {self.log_tail()}")
            time.sleep(0.05)
        # The keys go to the compositor's window wherever the pointer is.
        output.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.display.sync()
        self.park_pointer()
        # The desktop as it shows with no window on it, once drawn and no longer changing.
        while True:
            self.empty = self.stable_grab(0, 0, self.width, self.height, timeout=START_TIMEOUT)
            if self.drawn(self.empty):
                break
            if time.monotonic() > deadline:
                raise RuntimeError(f"{self.name} did not draw its desktop: {self.log_tail()}")
            time.sleep(0.05)

    def drawn(self, shot):
        """Whether a picture of the compositor's window shows its empty desktop, drawn."""
        return True

    def _output_window(self):
        """The compositor's window in the X server, its output: the one window there, once mapped."""
        for child in self.root.query_tree().children:
            try:
                if child.get_attributes().map_state == X.IsViewable:
                    return child
            except error.XError:
                continue  # a window of a compositor just ended
        return None

    def kill_compositor(self):
        """Ends the compositor at once, as a crash does; returns once its window has gone."""
        self.compositor.kill()
        self.compositor.wait()
        deadline = time.monotonic() + START_TIMEOUT
        while self._output_window() is not None:
            if time.monotonic() > deadline:
                raise AssertionError(f"the window of the killed {self.name} stayed")
            time.sleep(0.02)

    def log_tail(self):
        with open(self.compositor_log, errors="replace") as log:
            return "".join(log.readlines()[-15:])

    def check_compositor(self):
        if self.compositor.poll() is not None:
            raise AssertionError(f"{self.name} ended with status {self.compositor.returncode}: {self.log_tail()}")

    def close(self):
        for process in (self.compositor, self.bus):
            if process is not None and process.poll() is None:
                harness.terminate(process)
        super().close()

    # Where the windows are.

    def shown_area(self):
        """(x, y, width, height) of the smallest rectangle holding everything the desktop shows
        beyond its empty picture; None when it shows nothing more."""
        changed = changed_bytes(self.grab(0, 0, self.width, self.height).rgb, self.empty.rgb)
        stride = 3 * self.width
        unchanged = bytes(stride)
        rows = [y for y in range(self.height) if changed[y * stride:(y + 1) * stride] != unchanged]
        if not rows:
            return None
        left, right = self.width, 0
        for y in rows:
            row = changed[y * stride:(y + 1) * stride]
            left = min(left, row.find(255) // 3)
            right = max(right, row.rfind(255) // 3)
        return left, rows[0], right - left + 1, rows[-1] - rows[0] + 1

    # Input, through X to the compositor's window; each call returns once the X server has it.

    def xdotool(self, *args, check=True):
        return xdotool.run(self.x_env, *args, check=check)

    def keys(self, *combinations):
        self.check_compositor()
        self.xdotool("key", "--delay", "12", *(harness.typeable(combination) for combination in combinations))

    def send(self, command):
        """wayland_rig's input commands that Game uses: press and release a key, and key."""
        verb, *arguments = command.split()
        self.check_compositor()
        verbs = {"press": "keydown", "release": "keyup", "key": "key"}
        self.xdotool(verbs[verb], *arguments)

    def click(self, x, y, count=1):
        """A left click (or several, as a double click); then the pointer goes to the far corner."""
        self.check_compositor()
        self.xdotool("mousemove", "--sync", str(x), str(y), "click", "--repeat", str(count), "--delay", "80", "1")
        self.park_pointer()

    def park_pointer(self):
        """Puts the pointer in the far corner of the compositor's window, where the empty
        desktop showed it (mutter draws it in its window), and waits a while for it to show
        there: until then, what shows beyond the empty desktop includes where it was."""
        corner = (self.width - 1, self.height - 1)
        pointer = self.root.query_pointer()
        # xdotool's --sync waits for a motion, which a move to where the pointer is never makes.
        if (pointer.root_x, pointer.root_y) != corner:
            self.xdotool("mousemove", "--sync", *map(str, corner))
        if self.empty is None:
            return
        size = POINTER_SIZE
        corner = self.empty.crop(self.width - size, self.height - size, size, size).rgb
        deadline = time.monotonic() + POINTER_TIMEOUT
        while any(changed_bytes(self.grab(self.width - size, self.height - size, size, size).rgb, corner)):
            if time.monotonic() > deadline:
                return  # a window may cover the corner
            time.sleep(0.02)

    # Pictures: harness.Session.grab reads them from the X server.

    stable_grab = wayland_rig.Desktop.stable_grab


class Game(wayland_rig.Game):
    """The game on a nested compositor, run and counted as on sway, found on the screen."""

    unavailable = {
        driver.HELP_BOXES: "mutter and kwin tell no outsider where their windows are: the game's window is found as "
                           "what differs from the empty desktop, and a box beside it would be taken for part of it",
        driver.CLOSE_REQUEST: "mutter and kwin take no close request from outside; their title bars' close "
                              "buttons are the compositor suites' to press"}

    def open_help(self, item):
        raise AssertionError(self.unavailable[driver.HELP_BOXES])

    def request_close(self, view=None):
        raise AssertionError(self.unavailable[driver.CLOSE_REQUEST])

    def lose_display(self):
        self.desktop.kill_compositor()

    def give_keys_to_game(self):
        """A click on the board's margin (see focus)."""
        self.focus()

    def start(self):
        self.start_desktop()
        self.launch()
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            self.check_running()
            # A surface shows once it has its first buffer: the bare board area is the first paint.
            area = self.desktop.shown_area()
            if area is not None and self._client_area(area) and self.client_shot().only(harness.BACKGROUND):
                break
            if time.monotonic() > deadline:
                raise AssertionError(f"the game's window did not appear; the desktop shows {area}")
            time.sleep(0.05)
        self.focus()

    @staticmethod
    def _client_area(area):
        """(x, y) of the board in a window of the given area, or None when the area cannot hold
        it: the board fills the window's bottom, inside any border as wide there as at the sides."""
        x, y, width, height = area
        border = (width - harness.CLIENT_WIDTH) // 2
        if not (0 <= border <= 8 and height > harness.CLIENT_HEIGHT + border):
            return None
        return x + border, y + height - border - harness.CLIENT_HEIGHT

    def geometry(self):
        """Where the window shows, with what the compositor draws round it."""
        area = self.desktop.shown_area()
        if area is None:
            raise AssertionError("the game's window is not shown")
        return area

    def windows(self):
        return [(None, self.process.pid, "Glintorb", *self.geometry())]

    def boxes(self):
        return []

    def client_origin(self):
        area = self.geometry()
        origin = self._client_area(area)
        assert origin is not None, f"unexpected window size {area[2]} x {area[3]}"
        self.origin_seen = origin
        return origin

    def focus(self):
        """A click near the board's bottom-left corner, its margin, where a click does nothing
        but give the window the keys."""
        x, y = self.client_origin()
        self.desktop.click(x + 3, y + harness.CLIENT_HEIGHT - 3)
