# What the tests of closing several help boxes share on every desktop: the orders to close
# them in, and where a box's OK button is.
import itertools

import harness

# Every order of closing two boxes and three boxes, by the order they were opened in.
ORDERS = [order for count in (2, 3) for order in itertools.permutations(range(count))]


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
