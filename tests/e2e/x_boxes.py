# The game's menus and message boxes on X: a menu opened with the mouse and read from the
# screen, a help box found among the windows, moved and closed; and the Game menu as a proof
# that every key typed before it was handled.
import time

from screen import CLIENT_HEIGHT, dark_runs, is_dark
from watched import IDLE_TIMEOUT, START_TIMEOUT


class XMenusAndBoxes:
    """Needs the input, looking and window methods of x_display.XServer, and check_running(),
    client_shot(), drawn() and `launcher` of the session it is mixed into."""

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

