# A private Xvfb, with a window manager in it where the launcher names one, and what the rigs
# do through X: type and click with xdotool, look at windows and grab the screen.
import os
import select
import subprocess
import time

from Xlib import XK, X, display, error, protocol
from Xlib.ext import damage

import xdotool
from processes import child_setup, terminate
from screen import Shot
from watched import START_TIMEOUT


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


class XServer:
    """An Xvfb of the session's own (start_xvfb) and its window manager: needs `workdir`,
    `screen`, `window_manager` and the game's window `window` of the class it is mixed into."""

    def start_xvfb(self):
        read_end, write_end = os.pipe()
        with open(os.path.join(self.workdir, "xvfb.log"), "wb") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-br", "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log, preexec_fn=child_setup)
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

    def start_window_manager(self):
        # Running once it holds the screen's window manager selection.
        log = open(os.path.join(self.workdir, "window-manager.log"), "wb")
        with log:
            self.window_manager = subprocess.Popen([self.launcher.window_manager], env=self.env,
                                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                                   preexec_fn=child_setup)
        selection = self.display.intern_atom("WM_S0")
        deadline = time.monotonic() + START_TIMEOUT
        while self.display.get_selection_owner(selection) == X.NONE:
            if self.window_manager.poll() is not None or time.monotonic() > deadline:
                with open(os.path.join(self.workdir, "window-manager.log")) as written:
                    raise RuntimeError("the window manager did not start: " + written.read())
            time.sleep(0.05)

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

    def stop_x_server(self):
        """Ends the window manager and the X server, the server as asked where it can be."""
        if self.window_manager is not None and self.window_manager.poll() is None:
            terminate(self.window_manager)
        if self.xvfb is not None and self.xvfb.poll() is None:
            # Asked to stop, the server removes its lock file and socket itself.
            if not terminate(self.xvfb):
                self._remove_server_files()
        self._close_connections()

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
        names = [typeable(name) for name in names]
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


def typeable(key):
    *modifiers, name = key.split("+")
    if name.lower() in _XDOTOOL_COMMANDS:
        name = hex(XK.string_to_keysym(name))
    return "+".join([*modifiers, name])
