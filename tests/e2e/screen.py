# The screen as the rigs read it: pictures (Shot), the board read from a picture of it
# (Board), and the board's geometry in pixels: every rig judges what it sees with these.
import struct
import time
import zlib

import grid

CLIENT_WIDTH = 156
CLIENT_HEIGHT = 155

BACKGROUND = (240, 240, 240)
WHITE = (255, 255, 255)
PALETTE = {
    (255, 0, 0): "red",
    (0, 128, 0): "green",
    (0, 0, 255): "blue",
    (255, 255, 0): "yellow",
    (128, 0, 128): "purple",
    (128, 128, 128): "gray",
    (0, 255, 0): "lime",
}


def cursor_points(cursor):
    """The three corners of the cursor outline in client coordinates, as the game draws them."""
    x, y, up = cursor
    bx, by = 20 * x + 10 * (y % 2), 16 * y
    if not up:
        return (bx + 10, by + 10), (bx + 36, by + 10), (bx + 23, by + 32)
    return (bx + 13, by + 10), (bx, by + 32), (bx + 26, by + 32)


def _edge_samples(cursor, scale=1):
    corners = cursor_points(cursor)
    samples = []
    for index in range(3):
        (x0, y0), (x1, y1) = corners[index], corners[(index + 1) % 3]
        for step in range(2, 19):
            t = step / 20
            samples.append((round(scale * (x0 + (x1 - x0) * t)), round(scale * (y0 + (y1 - y0) * t))))
    return samples


def is_dark(pixel):
    return max(pixel) < 80


class Shot:
    """An RGB picture of part of the screen."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 per pixel, rows top to bottom

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.rgb[offset:offset + 3])

    def crop(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            start = 3 * (y * self.width + left)
            rows.append(self.rgb[start:start + 3 * width])
        return Shot(width, height, b"".join(rows))

    def __eq__(self, other):
        return isinstance(other, Shot) and (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)

    def only(self, colour):
        return self.rgb == bytes(colour) * (self.width * self.height)

    def png(self):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        stride = 3 * self.width
        raw = b"".join(b"\x00" + self.rgb[stride * y:stride * (y + 1)] for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def read_png(data):
    """Reads back the PNGs that Shot.png writes (8-bit RGB, no filtering)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    offset, idat, width, height = 8, b"", None, None
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            assert (depth, colour_type) == (8, 2), "not 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        offset += 12 + length
    raw = zlib.decompress(idat)
    stride = 3 * width + 1
    assert all(raw[y * stride] == 0 for y in range(height))
    return Shot(width, height, b"".join(raw[y * stride + 1:(y + 1) * stride] for y in range(height)))


class Board:
    """What the client area shows: a colour name per cell, None where it is not a bubble.
    A picture of twice the board's size is one drawn at twice the pixels per board pixel."""

    def __init__(self, shot):
        self.shot = shot
        self.scale = max(1, shot.width // CLIENT_WIDTH)
        self.colours = {cell: self._colour_at(*grid.centre(cell)) for cell in grid.all_cells()}

    def _colour_at(self, cx, cy):
        # The cursor's corners lie near the centres: take the fill around them.
        counts = {}
        scale = self.scale
        radius = 6 * scale
        for dy in range(-radius, radius + 1):
            for dx in range(-radius, radius + 1):
                if dx * dx + dy * dy <= radius * radius:
                    pixel = self.shot.pixel(scale * cx + dx, scale * cy + dy)
                    if pixel in PALETTE or pixel == WHITE:
                        counts[pixel] = counts.get(pixel, 0) + 1
        if not counts:
            return None
        best = max(counts, key=counts.get)
        if counts[best] < 20 * scale * scale:
            return None
        return PALETTE.get(best, "empty")

    def problems(self):
        """Why this is not a settled board; empty when it is one."""
        found = []
        for cell, colour in sorted(self.colours.items()):
            if colour is None or colour == "empty":
                found.append(f"cell {cell} shows no bubble colour ({colour})")
        if not found:
            for triple in grid.lines_in(self.colours):
                found.append(f"line of {self.colours[triple[0]]} at {triple}")
        # The outlines stop short of the field's outermost pixels.
        width, height, scale = self.shot.width, self.shot.height, self.scale
        rows = [*range(scale), *range(height - 2 * scale, height)]
        columns = [*range(scale), *range(width - scale, width)]
        edges = [(x, y) for x in range(width) for y in rows]
        edges += [(x, y) for y in range(height) for x in columns]
        if any(self.shot.pixel(x, y) != WHITE for x, y in edges):
            found.append("the field's border is not white: the client area is not where expected")
        if self.cursor() is None:
            found.append("no cursor outline found")
        return found

    def cursor(self):
        """The one cursor position whose whole outline is drawn, or None."""
        drawn = [c for c in grid.valid_cursors()
                 if all(is_dark(self.shot.pixel(*p)) for p in _edge_samples(c, self.scale))]
        return drawn[0] if len(drawn) == 1 else None

    def describe(self):
        names = {"red": "R", "green": "G", "blue": "B", "yellow": "Y", "purple": "P", "gray": "g", "lime": "L",
                 "empty": ".", None: "?"}
        rows = []
        for r in range(grid.ROWS):
            rows.append((" " if r % 2 else "") + " ".join(names[self.colours[(c, r)]] for c in range(grid.COLUMNS)))
        return "\n".join(rows) + f"\ncursor {self.cursor()}"


def stable_picture(grab, pause=0.15, timeout=30, what="the board"):
    """grab() once two of its pictures `pause` seconds apart agree."""
    deadline = time.monotonic() + timeout
    previous = grab()
    while True:
        time.sleep(pause)
        shot = grab()
        if shot == previous:
            return shot
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} kept changing")
        previous = shot


def dark_runs(flags, gap=4):
    """(first, last) index of each run of True, runs closer than `gap` apart joined."""
    runs = []
    for index, flag in enumerate(flags):
        if not flag:
            continue
        if runs and index - runs[-1][1] <= gap:
            runs[-1] = (runs[-1][0], index)
        else:
            runs.append((index, index))
    return runs


def text_rows(picture, scale, gap=None):
    """The runs of rows with dark pixels of a message box, less the last: its OK button. A
    descender's foot lies two rows below its line; Qt parts two lines by two clean rows."""
    rows = dark_runs([any(is_dark(picture.pixel(x, y)) for x in range(picture.width))
                      for y in range(picture.height)], gap=1 + scale if gap is None else gap)
    return rows[:-1]
