# One X server with one game in it: the X end-to-end tests' session, made of the X server
# (x_display), the game's process (game_process), its menus and boxes (x_boxes) and the
# board's pictures and waits (screen, watched).
import os
import shutil
import sys
import tempfile
import time

import launcher
from game_output import check_no_sanitizer_report
from game_process import GameProcess
from processes import Started, thread_states
from screen import BACKGROUND, CLIENT_HEIGHT, CLIENT_WIDTH, WHITE, is_dark
from watched import IDLE_TIMEOUT, START_TIMEOUT, GameExited, Watched
from x_boxes import XMenusAndBoxes
from x_display import Drawings, XServer
from Xlib import X, error


class Session(GameProcess, XMenusAndBoxes, XServer, Started, Watched):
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
        self.start_xvfb()
        if self.launcher.window_manager:
            self.start_window_manager()
        self.launcher.prepare(self.game_environment())
        self.start_game()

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

    def close(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        if self.game is not None or self.launcher.holder is not None:
            self.launcher.stop(self.game_environment())
        self.stop_x_server()
        if self.errors is not None:
            self.errors.close()
        shutil.rmtree(self.workdir, ignore_errors=True)
        # Last, once all is taken down: a report fails the test even where the game went on.
        if self.errors is not None and not self.sanitizers_heard:
            self.sanitizers_heard = True
            check_no_sanitizer_report(self.errors.text())

    # Waiting.

    def drawn(self):
        """How many drawings of the game have reached the board so far (see Drawings)."""
        return self.drawings.drawn()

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

    # Looking.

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
