# What an end-to-end driver provides: the game started in one environment (an X server with
# or without a window manager, sway, weston, mutter, kwin, Wine, a browser), typed and clicked
# at and looked at from outside only. The table of behaviours (behaviours.py) runs on any
# driver; each environment has one, built on its rig, and says here what it cannot do.
from processes import Started
from watched import IDLE_TIMEOUT, Watched

# What a driver may lack, by name; a driver's `unavailable` maps each it lacks to the reason.
CLOSE_REQUEST = "the window system's close request"
HELP_BOXES = "help boxes found, read and closed from outside"
LOST_DISPLAY = "a display that can be lost under the game"
LOST_DISPLAY_LINE = "status 1 and one line when the display is lost"


class Driver(Started, Watched):
    """The contract. The context manager and start_for(test) come from Started; new_game(),
    board(), settle(), move_cursor(), poll(), stable_client(), wait_idle() (on drawn()) and
    dismiss() (Return on a box) from Watched, built on the methods below; a driver whose
    environment counts or closes otherwise overrides them. Positions are in the screen's pixels
    unless a method says otherwise."""

    # Screen pixels per board pixel.
    scale = 1
    # Rows of text a box shows above its lines: a title bar that the game or the page draws.
    box_title_rows = 0
    # {capability: why this environment lacks it}, for the capabilities named above.
    unavailable = {}

    # Start.

    def start(self):
        """Starts the environment and the game in it; returns once the game's window shows
        its bare board and takes the keys."""
        raise NotImplementedError

    def close(self):
        """Ends the game and all that start() began, also after a start that failed half-way."""
        raise NotImplementedError

    def check_running(self):
        """Fails, saying how it ended and what it said, when the game has ended."""
        raise NotImplementedError

    # The window's geometry.

    def geometry(self):
        """(x, y, width, height) of the game's window on the screen, menu bar included."""
        raise NotImplementedError

    def client_origin(self):
        """(x, y) of the board's top-left corner on the screen."""
        raise NotImplementedError

    # Keys and a click.

    def keys(self, *names):
        """Types key combinations (xdotool's names: "ctrl+n", "Down", "space") at whatever has
        the keys; returns once the environment has taken them."""
        raise NotImplementedError

    def click_at(self, x, y):
        """A left click at (x, y) on the screen."""
        raise NotImplementedError

    def give_keys_to_game(self):
        """What a player does to give the game the keys back while a box is open."""
        raise NotImplementedError

    def choose(self, title, entry):
        """Chooses a menu entry with the mouse: title 0 is Game (entries New, Exit), 1 Help
        (Info, Instructions); entries count text entries only."""
        raise NotImplementedError

    def request_close(self):
        """Asks the game's window to close, as the window system's close button does."""
        raise NotImplementedError

    # The screen's pixels.

    def client_shot(self):
        """The board as the screen shows it: a Shot of 156 x 155 board pixels times the scale."""
        raise NotImplementedError

    # The game's progress, seen from outside.

    def drawn(self):
        """How many drawings (or passes, or presented frames: the driver's own count) the game
        has made so far; a key that changes the board adds at least one."""
        raise NotImplementedError

    def watch_cascade(self):
        """Ctrl held down and its own pass over, then N: the board grabbed without pause until
        the new game's cascade is over. Returns (passes the game made, the picture before,
        the pictures during), the passes counted apart from the pictures."""
        raise NotImplementedError

    # The help boxes: find, read, close.

    def boxes(self):
        """The open help boxes, as ids that the methods below take."""
        raise NotImplementedError

    def open_help(self, item):
        """Opens Help > Info (item 0) or Help > Instructions (item 1) with the mouse, puts the
        box out of the board's way and returns it."""
        raise NotImplementedError

    def box_shot(self, box):
        """The box as the screen shows it, without what the window system draws round it."""
        raise NotImplementedError

    # The end: the exit status and what the game printed.

    def wait_exit(self, timeout=IDLE_TIMEOUT):
        """The game's exit status once it has ended (negative: the signal that ended it); None
        or a failure when it has not within `timeout` s."""
        raise NotImplementedError

    def watch_until_exit(self, timeout=IDLE_TIMEOUT):
        """Grabs the board until the game ends; returns the last grab that showed the field."""
        raise NotImplementedError

    def printed_lines(self):
        """The lines the game wrote on its standard error (the page: its console's warnings
        and errors), once it has ended."""
        raise NotImplementedError

    def lose_display(self):
        """Ends what the game displays on at once, as a crash of the X server or compositor does."""
        raise NotImplementedError
