# What the tests of closing several help boxes share on every desktop: the orders and the
# ways to close them in, and where a box's OK button is.
import itertools
import time

import harness

# Every order of closing two boxes and three boxes, by the order they were opened in.
ORDERS = [order for count in (2, 3) for order in itertools.permutations(range(count))]

# glibc fills freed memory with this byte: a box read after it was freed then reads garbage
# and fails at once, even in a build without the sanitizers (AddressSanitizer ignores it).
PERTURBED = {"MALLOC_PERTURB_": "85"}


def by_return(game, box):
    game.focus(box)
    game.keys("Return")


def by_escape(game, box):
    game.focus(box)
    game.keys("Escape")


def by_close_request(game, box):
    game.request_close(box)


def ways(by_button, close_request_name):
    """Every way a box closes, named: the OK button is found and clicked each desktop's own
    way, and the desktop names its own close request."""
    return [("its OK button", by_button), ("Return", by_return), ("Escape", by_escape),
            (close_request_name, by_close_request)]


def wait_while_open(game, box, timeout):
    deadline = time.monotonic() + timeout
    while box in game.boxes():
        game.check_running()
        if time.monotonic() > deadline:
            raise AssertionError("the box did not close")
        time.sleep(0.02)


def ok_button(picture):
    """The middle of the OK button's label in a picture of a box: the lowest row of dark
    pixels is that label's (the box's text lies above it)."""
    rows = harness.dark_runs([any(harness.is_dark(picture.pixel(x, y)) for x in range(picture.width))
                              for y in range(picture.height)])
    top, bottom = rows[-1]
    columns = harness.dark_runs([any(harness.is_dark(picture.pixel(x, y)) for y in range(top, bottom + 1))
                                 for x in range(picture.width)], gap=6)
    left, right = columns[-1]
    return (left + right) // 2, (top + bottom) // 2
