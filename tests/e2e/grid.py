# The board's geometry as the player sees it, worked out from where the bubbles sit on screen:
# which cells touch, the straight lines, the cursor's triangles, where an arrow key leads and
# where a turn sends each bubble. The game's own formulas are deliberately not repeated here.
import math

COLUMNS = 7
ROWS = 9

# Across, down-right and down-left: the screen offsets from one bubble centre to the next.
DIRECTIONS = ((20, 0), (10, 16), (-10, 16))


def centre(cell):
    """Screen centre of cell (column, row): odd rows sit half a bubble (10 pixels) to the right."""
    column, row = cell
    return 20 * column + 13 + 10 * (row % 2), 16 * row + 13


def all_cells():
    return [(c, r) for c in range(COLUMNS) for r in range(ROWS)]


_CELL_AT = {centre(cell): cell for cell in all_cells()}


def cell_at(x, y):
    """The cell centred at (x, y), or None."""
    return _CELL_AT.get((x, y))


def touching(first, second):
    """Two bubbles touch when their centres are one grid step apart in any direction."""
    (x0, y0), (x1, y1) = centre(first), centre(second)
    return any((x1 - x0, y1 - y0) in ((dx, dy), (-dx, -dy)) for dx, dy in DIRECTIONS)


def line_triples():
    """Every straight run of three cells, found by stepping one screen offset twice."""
    triples = []
    for dx, dy in DIRECTIONS:
        for cell in all_cells():
            x, y = centre(cell)
            second, third = cell_at(x + dx, y + dy), cell_at(x + 2 * dx, y + 2 * dy)
            if second and third:
                triples.append((cell, second, third))
    return triples


def lines_in(colours):
    """The triples of one colour on a board given as {(c, r): colour}."""
    return [t for t in line_triples() if colours[t[0]] == colours[t[1]] == colours[t[2]]]


# Cursor positions. A triangle is any three mutually touching bubbles (they always span two
# rows). It is named as the game names its cursor: (X, Y, up), Y its upper row, up when that
# row holds only one of its cells, X the column of the leftmost of its cells on row Y.


def _triangles():
    found = {}
    cells = all_cells()
    for a in cells:
        for b in cells:
            for c in cells:
                if a < b < c and touching(a, b) and touching(b, c) and touching(a, c):
                    top = min(a[1], b[1], c[1])
                    upper = sorted(cell for cell in (a, b, c) if cell[1] == top)
                    found[(upper[0][0], top, len(upper) == 1)] = frozenset((a, b, c))
    return found


_TRIANGLES = _triangles()

START = (0, 0, False)  # the top-left triangle: (0, 0), (1, 0) and (0, 1)


def valid_cursors():
    return sorted(_TRIANGLES, key=lambda cursor: (cursor[1], centroid(cursor)[0]))


def cursor_cells(cursor):
    """The three cells under a cursor, top to bottom, left to right."""
    return tuple(sorted(_TRIANGLES[cursor], key=lambda cell: (cell[1], cell[0])))


def centroid(cursor):
    """Three times the triangle's centroid, so that it stays in whole pixels."""
    points = [centre(cell) for cell in _TRIANGLES[cursor]]
    return sum(x for x, _ in points), sum(y for _, y in points)


def _on_row(cursor, row):
    return {cell for cell in _TRIANGLES[cursor] if cell[1] == row}


def _sideways(cursor, sign):
    # The triangle of the same two rows that shares an edge (two bubbles) with this one,
    # on the side the key points to.
    for other in _TRIANGLES:
        if (other[1] == cursor[1] and len(_TRIANGLES[other] & _TRIANGLES[cursor]) == 2
                and sign * (centroid(other)[0] - centroid(cursor)[0]) > 0):
            return other
    return cursor


def _vertical(cursor, step):
    # The triangle one row up (or down) whose bubbles on the row the two share are exactly
    # this one's: it sits straight above (or below) on screen.
    shared = cursor[1] if step < 0 else cursor[1] + 1
    for other in _TRIANGLES:
        if other[1] == cursor[1] + step and _on_row(other, shared) == _on_row(cursor, shared):
            return other
    return cursor


MOVES = {
    "Left": lambda cursor: _sideways(cursor, -1),
    "Right": lambda cursor: _sideways(cursor, +1),
    "Up": lambda cursor: _vertical(cursor, -1),
    "Down": lambda cursor: _vertical(cursor, +1),
}


def cursor_after(cursor, keys):
    for key in keys:
        if key in MOVES:
            cursor = MOVES[key](cursor)
    return cursor


def path_to(start, goal):
    """Arrow keys that take the cursor from start to goal (breadth first)."""
    seen = {start: []}
    queue = [start]
    while queue:
        here = queue.pop(0)
        if here == goal:
            return seen[here]
        for key, move in MOVES.items():
            there = move(here)
            if there not in seen:
                seen[there] = seen[here] + [key]
                queue.append(there)
    raise ValueError(f"{goal} cannot be reached from {start}")


def clockwise_cells(cursor):
    """The cursor's cells in clockwise order on screen (y grows downwards), around its centroid."""
    sum_x, sum_y = centroid(cursor)

    def angle(cell):
        x, y = centre(cell)
        return math.atan2(3 * y - sum_y, 3 * x - sum_x)

    return sorted(_TRIANGLES[cursor], key=angle)


def turned(colours, cursor, clockwise):
    """The board after a turn: each bubble under the cursor moves one place around the triangle."""
    order = clockwise_cells(cursor)
    if not clockwise:
        order.reverse()
    after = dict(colours)
    for index, cell in enumerate(order):
        after[order[(index + 1) % 3]] = colours[cell]
    return after


def turn_spot(colours, here, up, clockwise, completes_line):
    """The cursor position of the given orientation nearest to `here` where a turn changes
    the three bubbles and does, or does not, complete a line; None if there is none."""
    spots = []
    for cursor in valid_cursors():
        if cursor[2] != up:
            continue
        if len({colours[cell] for cell in cursor_cells(cursor)}) == 1:
            continue  # a turn of three equal bubbles shows nothing
        if bool(lines_in(turned(colours, cursor, clockwise))) == completes_line:
            spots.append((len(path_to(here, cursor)), cursor))
    return min(spots)[1] if spots else None
