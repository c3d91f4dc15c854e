# The game in an X server of its own, with or without a real window manager (openbox) in
# it: where the help boxes open, seen as frames on the screen, and which window takes the keys.
import os
import shutil
import subprocess
import time

from Xlib import X

import harness

WINDOW_MANAGER = "openbox"


def window_manager_missing():
    return shutil.which(WINDOW_MANAGER) is None


def overlap(first, second):
    """Whether two (x, y, width, height) rectangles share a pixel."""
    x0, y0, w0, h0 = first
    x1, y1, w1, h1 = second
    return x0 < x1 + w1 and x1 < x0 + w0 and y0 < y1 + h1 and y1 < y0 + h0


class ManagedSession(harness.Session):
    """A Session whose X server runs openbox when `managed` is true. Windows are found as the
    game's own (by its process), whether a window manager has framed them or not."""

    def __init__(self, program, managed=False, **options):
        super().__init__(program, **options)
        self.managed = managed
        self.openbox = None

    def start(self):
        self.start_xvfb()
        if self.managed:
            self._start_openbox()
        self.start_game()

    def _start_openbox(self):
        log_path = os.path.join(self.workdir, "openbox.log")
        with open(log_path, "wb") as log:
            self.openbox = subprocess.Popen([WINDOW_MANAGER, "--sm-disable"], env=self.env, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=log, preexec_fn=harness.child_setup)
        # Running once it holds the screen's window manager selection.
        selection = self.display.intern_atom("WM_S0")
        deadline = time.monotonic() + harness.START_TIMEOUT
        while self.display.get_selection_owner(selection) == X.NONE:
            if self.openbox.poll() is not None or time.monotonic() > deadline:
                with open(log_path) as written:
                    raise RuntimeError("openbox did not start: " + written.read())
            time.sleep(0.05)

    def close(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        if self.openbox is not None and self.openbox.poll() is None:
            harness.terminate(self.openbox)
        super().close()

    # Windows.

    def own_windows(self):
        """The game's mapped top-level windows titled Glintorb: its main window and its boxes."""
        found = self.xdotool("search", "--onlyvisible", "--pid", str(self.game.pid), "--name", "^Glintorb$",
                             check=False).split()
        return [int(window) for window in found]

    def boxes(self):
        return [window for window in self.own_windows() if window != self.window_id]

    def frame(self, window_id=None):
        """(x, y, width, height) of the window as the screen shows it: with its window
        manager's frame around it where there is one."""
        window = self.display.create_resource_object("window", window_id or self.window_id)
        while True:
            parent = window.query_tree().parent
            if parent.id == self.root.id:
                break
            window = parent
        geometry = window.get_geometry()
        border = 2 * geometry.border_width
        return geometry.x, geometry.y, geometry.width + border, geometry.height + border

    def move_game(self, x, y):
        """Moves the game's window to (x, y); a window manager's frame stays around it."""
        self.xdotool("windowmove", str(self.window_id), str(x), str(y))
        deadline = time.monotonic() + harness.START_TIMEOUT
        while self.geometry()[:2] != (x, y):
            if time.monotonic() > deadline:
                raise AssertionError(f"the game's window did not move to ({x}, {y}); it is at {self.frame()}")
            time.sleep(0.05)

    def focused(self):
        """The window that has the keyboard focus, or the top-level one of the game's it lies in."""
        focus = self.display.get_input_focus().focus
        if isinstance(focus, int):
            return focus
        own = self.own_windows()
        window = focus
        while window.id not in own and window.id != self.root.id:
            window = window.query_tree().parent
        return window.id if window.id in own else focus.id

    def popups(self):
        return {child.id for child in self.root.query_tree().children
                if child.get_attributes().override_redirect and child.get_attributes().map_state == X.IsViewable}

    def open_help(self, item, move_away=False):
        """Help > Info (item 0) or Help > Instructions (item 1): the Help title clicked, then the
        item chosen from the keyboard. Returns the new box, left where it opened."""
        before = set(self.boxes())
        popups = self.popups()
        x, y, width, height = self.geometry()
        bar = self.grab(x, y, width, height - harness.CLIENT_HEIGHT * self.scale)
        titles = harness.dark_runs([any(harness.is_dark(bar.pixel(i, j)) for j in range(bar.height))
                                    for i in range(bar.width)], gap=4 * self.scale)
        assert len(titles) == 2, f"expected the titles Game and Help in the menu bar, found {titles}"
        self.click(self.window_id, sum(titles[1]) // 2, bar.height // 2)
        deadline = time.monotonic() + harness.START_TIMEOUT
        while not self.popups() - popups:
            self.check_running()
            assert time.monotonic() < deadline, "the Help menu did not open"
            time.sleep(0.05)
        self.keys(*["Down"] * (item + 1), "Return")
        while True:
            self.check_running()
            new = [box for box in self.boxes() if box not in before]
            if new:
                return new[0]
            assert time.monotonic() < deadline, "the message box did not appear"
            time.sleep(0.05)
