# Runs the real game on a weston of our own, nested in a private Xvfb: weston's own scene
# graph (weston-debug) says where its windows are, X input sent to weston's window reaches
# them (weston passes it on to its clients), and X screenshots show what weston drew. The
# game's cascade passes are counted from outside, with strace, as on sway.
#
# weston's X back end follows the X pointer by its relative motion, and takes its place
# afresh only when the pointer enters weston's window: the X screen is larger than that
# window, and every pointer move first leaves it and then enters it where it is going.
import glob
import os
import re
import shutil
import subprocess
import time

from Xlib import X

import driver
import harness
import wayland_rig
import xdotool

START_TIMEOUT = 60
# The X screen's part beyond weston's window, where the pointer goes to leave it.
MARGIN = 64

# weston's desktop: no panel and no animations, a plain background.
WESTON_CONFIG = """\
[core]
idle-time=0
require-input=false

[shell]
panel-position=none
background-color=0xff204060
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
binding-modifier=super
"""

# A window in weston's scene graph dump, with its position on the next line.
_VIEW = re.compile(r"View \d+ \(role (?P<role>[\w-]+), PID (?P<pid>\d+), surface ID (?P<surface>\d+)(?P<rest>.*)\):\n"
                   r"\s*position: \((?P<x0>-?\d+), (?P<y0>-?\d+)\) -> \((?P<x1>-?\d+), (?P<y1>-?\d+)\)")
_TITLE = re.compile(r"top-level window '(?P<title>[^']*)'")


def missing_tools():
    """What this machine lacks for the rig, as the Debian packages to install; empty when nothing."""
    missing = [package for tool, package in (("weston", "weston"), ("weston-debug", "weston"), ("Xvfb", "xvfb"),
                                             ("xdotool", "xdotool"), ("strace", "strace"), ("setpriv", "util-linux"))
               if shutil.which(tool) is None]
    plugin = os.environ.get("GLINTORB_QT_WAYLAND_PLUGIN")
    found = os.path.exists(plugin) if plugin else glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so")
    if not found:
        missing.append("qt6-wayland")
    return sorted(set(missing), key=missing.index)


class Desktop(harness.Session):
    """An Xvfb with weston in it, as a desktop for wayland_rig.Game: views, input and pictures.
    Use as a context manager: everything it started ends with it."""

    def __init__(self, width=1024, height=768):
        super().__init__(None, screen=f"{width + MARGIN}x{height + MARGIN}x24")
        self.width = width
        self.height = height
        self.weston = None

    def start(self):
        self.start_xvfb()
        self._start_weston()

    def _start_weston(self):
        runtime = os.path.join(self.workdir, "weston-runtime")
        os.mkdir(runtime, 0o700)
        config = os.path.join(self.workdir, "weston.ini")
        with open(config, "w") as file:
            file.write(WESTON_CONFIG)
        self.weston_log = os.path.join(self.workdir, "weston.log")
        with open(self.weston_log, "wb") as log:
            # --debug: the scene graph, read through weston-debug.
            self.weston = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={self.width}",
                 f"--height={self.height}", "--socket=wayland-glintorb", f"--config={config}", "--debug"],
                env=dict(self.env, XDG_RUNTIME_DIR=runtime), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=harness.child_setup)
        socket = os.path.join(runtime, "wayland-glintorb")
        self.env = {name: value for name, value in self.env.items()
                    if not name.startswith(("QT_", "WAYLAND_")) and name != "DISPLAY"}
        self.env["WAYLAND_DISPLAY"] = socket
        self.x_env = dict(self.env, DISPLAY=self.display_name)
        del self.x_env["WAYLAND_DISPLAY"]
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            if self.weston.poll() is not None:
                raise RuntimeError(f"weston ended with status {self.weston.returncode}: {self.log_tail()}")
            output = self._output_window()
            if os.path.exists(socket) and output and self._scene_graph(check=False):
                break
            if time.monotonic() > deadline:
                raise RuntimeError("weston did not come up: " + self.log_tail())
            time.sleep(0.05)
        # The keys go to weston's window wherever the pointer is.
        output.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.display.sync()
        self.park_pointer()

    def _output_window(self):
        """weston's window in the X server, its output: the one window there, once mapped."""
        for child in self.root.query_tree().children:
            if child.get_attributes().map_state == X.IsViewable:
                return child
        return None

    def log_tail(self):
        with open(self.weston_log, errors="replace") as log:
            return "".join(log.readlines()[-15:])

    def check_weston(self):
        if self.weston.poll() is not None:
            raise AssertionError(f"weston ended with status {self.weston.returncode}: {self.log_tail()}")

    def close(self):
        if self.weston is not None and self.weston.poll() is None:
            harness.terminate(self.weston)
        super().close()

    # The compositor.

    def _scene_graph(self, check=True):
        result = subprocess.run(["weston-debug", "scene-graph"], env=self.env, capture_output=True, text=True,
                                timeout=60)
        if check and result.returncode != 0:
            raise AssertionError(f"weston-debug failed: {result.stderr}")
        return result.stdout if result.returncode == 0 else ""

    def views(self):
        """Every top-level window: (surface id, pid, title, x, y, width, height)."""
        found = []
        for match in _VIEW.finditer(self._scene_graph()):
            if match["role"] != "xdg_toplevel":
                continue
            title = _TITLE.search(match["rest"])
            x0, y0, x1, y1 = (int(match[name]) for name in ("x0", "y0", "x1", "y1"))
            found.append((int(match["surface"]), int(match["pid"]), title["title"] if title else None, x0, y0,
                          x1 - x0, y1 - y0))
        return found

    def popups(self):
        """Every popup (an open menu): (x, y, width, height)."""
        found = []
        for match in _VIEW.finditer(self._scene_graph()):
            if match["role"] == "xdg_popup":
                x0, y0, x1, y1 = (int(match[name]) for name in ("x0", "y0", "x1", "y1"))
                found.append((x0, y0, x1 - x0, y1 - y0))
        return found

    # Input, through X to weston's window; each call returns once the X server has it.

    def xdotool(self, *args, check=True):
        return xdotool.run(self.x_env, *args, check=check)

    def send(self, command):
        """The commands of wayland_rig's input client: key, press, release, move, down, up, click."""
        verb, *arguments = command.split()
        self.check_weston()
        if verb == "key":
            self.xdotool("key", "--delay", "12", *arguments)
        elif verb in ("press", "release"):
            self.xdotool("keydown" if verb == "press" else "keyup", *arguments)
        elif verb == "move":
            self.point_at(*map(int, arguments))
        elif verb in ("down", "up"):
            self.xdotool("mousedown" if verb == "down" else "mouseup", "1")
        elif verb == "click":
            self.point_at(*map(int, arguments))
            self.xdotool("click", "1")
        else:
            raise ValueError(f"no such input command: {command}")

    def keys(self, *combinations):
        # In one call, as many keys as there are: a long run of keys is typed without pause.
        self.check_weston()
        self.xdotool("key", "--delay", "12", *(harness.typeable(combination) for combination in combinations))

    def click(self, x, y, count=1):
        """A left click (or several, as a double click); then the pointer goes to the far corner."""
        self.point_at(x, y)
        self.xdotool("click", "--repeat", str(count), "--delay", "80", "1")
        self.park_pointer()

    def drag_with_super(self, start, goal):
        """Moves the window under `start` so that that point ends at `goal`: weston's own
        Super+drag, which needs nothing from the window."""
        self.point_at(*start)
        self.xdotool("keydown", "super", "mousedown", "1")
        steps = 8
        for step in range(1, steps + 1):
            x = start[0] + (goal[0] - start[0]) * step // steps
            y = start[1] + (goal[1] - start[1]) * step // steps
            self.xdotool("mousemove", "--sync", str(x), str(y))
        self.xdotool("mouseup", "1", "keyup", "super")
        self.park_pointer()

    def point_at(self, x, y):
        """Puts weston's pointer at (x, y): out of its window, then into it there."""
        self.xdotool("mousemove", "--sync", str(self.width + MARGIN // 2), str(self.height + MARGIN // 2),
                     "mousemove", "--sync", str(x), str(y))

    def park_pointer(self):
        self.point_at(self.width - 1, self.height - 1)

    # Pictures: harness.Session.grab reads them from the X server.

    stable_grab = wayland_rig.Desktop.stable_grab


class Game(wayland_rig.Game):
    """The game on weston, found and driven as on sway, but focused and put in place by the
    pointer, since weston takes no commands from outside. Its window goes to the top-left
    part of the screen, where the boxes leave it alone."""

    unavailable = {driver.CLOSE_REQUEST: "weston takes no commands from outside: its close request is its title "
                                         "bar's close button, which test_weston_title_bars presses"}

    # weston draws no title bars: the game draws its own, a box's caption on it.
    box_title_rows = 1

    def start(self):
        super().start()
        self.move_to(self.con_id, 40, 40)

    def focus(self, view=None):
        """A click near the window's bottom-left corner: the board's or the box's margin,
        where a click does nothing but give the window the keys."""
        x, y, width, height = self.view_geometry(view or self.con_id)
        self.desktop.click(x + 3, y + height - 3)

    def client_origin(self):
        # Where Qt draws the title bar (an older build of the game), a border goes round the
        # window, as wide below as at the sides.
        x, y, width, height = self.geometry()
        border = (width - harness.CLIENT_WIDTH) // 2
        assert 0 <= border <= 8 and height > harness.CLIENT_HEIGHT, f"unexpected window size {width} x {height}"
        self.origin_seen = x + border, y + height - border - harness.CLIENT_HEIGHT
        return self.origin_seen

    def move_to(self, view, x, y):
        """Drags the window to have its top-left corner at (x, y)."""
        left, top, width, height = self.view_geometry(view)
        grip = (left + width // 2, top + height // 2)
        self.desktop.drag_with_super(grip, (grip[0] + x - left, grip[1] + y - top))
        deadline = time.monotonic() + START_TIMEOUT
        while self.view_geometry(view)[:2] != (x, y):
            self.check_running()
            if time.monotonic() > deadline:
                raise AssertionError(f"window {view} did not move to ({x}, {y}): {self.windows()}")
            time.sleep(0.05)

    def choose(self, title, entry):
        """A menu's entry with the pointer: the title found in the menu bar just above the
        board, the entry in the menu weston shows."""
        x, board_top = self.client_origin()
        # The menu bar's titles, in the band just above the board.
        band = self.desktop.grab(x, board_top - 16, harness.CLIENT_WIDTH, 12)
        titles = harness.dark_runs([any(harness.is_dark(band.pixel(i, j)) for j in range(band.height))
                                    for i in range(band.width)])
        assert len(titles) == 2, f"expected the titles Game and Help in the menu bar, found {titles}"
        popups = self.desktop.popups()
        self.desktop.click(x + sum(titles[title]) // 2, board_top - 10)
        deadline = time.monotonic() + START_TIMEOUT
        # Weston may show the menu's surface a moment before its items are drawn on it, and
        # on a busy machine place it first and then move it: the menu is looked for afresh
        # each time; what was seen of it is told should its items never show.
        seen = []
        while True:
            self.check_running()
            menus = [popup for popup in self.desktop.popups() if popup not in popups]
            if menus:
                menu = self.desktop.stable_grab(*menus[0])
                rows = harness.dark_runs([any(harness.is_dark(menu.pixel(i, j)) for i in range(3, menu.width - 3))
                                          for j in range(3, menu.height - 3)])
                if rows:
                    break
                colours = len({menu.pixel(i, j) for i in range(menu.width) for j in range(menu.height)})
                if (menus[0], colours) not in seen:
                    seen.append((menus[0], colours))
            assert time.monotonic() < deadline, \
                f"menu {title} did not open with its items; seen at (x, y, width, height) with so many colours: {seen}"
            time.sleep(0.05)
        assert len(rows) == 2, f"expected two entries in menu {title}, found rows {rows}"
        self.desktop.click(menus[0][0] + menu.width // 2, menus[0][1] + 3 + sum(rows[entry]) // 2)

    def open_help(self, item):
        """Help > Info (item 0) or Help > Instructions (item 1); the box is dragged away from
        the game's window, so that neither hides the other."""
        before = set(self.boxes())
        self.choose(1, item)
        box = self.new_box(before)
        self.move_to(box, 600, 300)
        return box

    def give_keys_to_game(self):
        """A click on the board's margin (see focus): weston takes no commands from outside."""
        self.focus()

    def request_close(self, view=None):
        raise AssertionError(self.unavailable[driver.CLOSE_REQUEST])

    def lose_display(self):
        self.desktop.weston.kill()
