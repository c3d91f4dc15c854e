# The driver (see driver.py) of the game in an X server of its own: Linux's game straight, or
# Windows's under Wine, with or without the window manager the launcher names (launcher.py).
import os
import time

import driver
from passes import AttachedCounter
from screen import CLIENT_HEIGHT, CLIENT_WIDTH
from watched import IDLE_TIMEOUT, QUIET_SECONDS
from x_session import Session


class XDriver(Session, driver.Driver):
    """A Session, with strace attached to its game while a cascade is watched."""

    def __init__(self, program, **options):
        super().__init__(program, **options)
        if self.launcher.wine:
            self.unavailable = {
                driver.LOST_DISPLAY_LINE: "Wine ends the game its own way when the X server goes: the status is "
                                          "Wine's, and what is printed is Wine's log"}

    def click_at(self, x, y):
        self.xdotool("mousemove", "--sync", str(x), str(y), "click", "1")

    def give_keys_to_game(self):
        """A click on the board where a window manager hands the keys to what is clicked; with
        none, and under Wine, which takes the foreground from the window manager's focus by
        messages of its own, the window manager's focus (see focus)."""
        if self.window_manager is None or self.launcher.wine:
            self.focus()
            return
        x, y = self.client_origin()
        # Anywhere on the board: a click on the game changes nothing in it.
        self.click_at(x + 80 * self.scale, y + (CLIENT_HEIGHT - 10) * self.scale)

    def choose(self, title, entry):
        menu, picture, entries = self.open_menu(title)
        assert len(entries) == 2, f"expected two entries in menu {title}, found rows {entries}"
        self.click(menu, picture.width // 2, sum(entries[entry]) // 2)

    def box_shot(self, box):
        return self.grab(*self.geometry(self.display.create_resource_object("window", box)))

    def lose_display(self):
        self.kill_x_server()

    def watch_cascade(self):
        trace = os.path.join(self.workdir, f"cascade-{len(os.listdir(self.workdir))}.strace")
        counter = AttachedCounter(self.game.pid, trace, wine=self.launcher.wine)
        try:
            return self._watch_cascade(counter.passes)
        finally:
            counter.close()

    def _watch_cascade(self, passes):
        def wait_passes(mark, at_least):
            deadline = time.monotonic() + IDLE_TIMEOUT
            while True:
                self.check_running()
                count, last = passes.count(), passes.last()
                if count - mark >= at_least and (last is None or time.time() - last >= QUIET_SECONDS + 0.1):
                    return
                if time.monotonic() > deadline:
                    raise AssertionError(f"still busy after {IDLE_TIMEOUT} s: {count - mark} passes")
                time.sleep(0.02)

        wait_passes(passes.count(), 0)
        mark = passes.count()
        self.xdotool("keydown", "ctrl")
        wait_passes(mark, 1)
        left, top = self.client_origin()
        size = CLIENT_WIDTH * self.scale, CLIENT_HEIGHT * self.scale
        before = self.stable_client()
        mark = passes.count()
        self.xdotool("key", "n")
        pictures = []
        deadline = time.monotonic() + IDLE_TIMEOUT
        while not (passes.count() > mark and time.time() - passes.last() > QUIET_SECONDS + 0.1):
            pictures.append(self.grab(left, top, *size))
            if time.monotonic() > deadline:
                raise AssertionError(f"the cascade did not end within {IDLE_TIMEOUT} s")
        self.xdotool("keyup", "ctrl")
        return len(passes.since(mark)), before, pictures
