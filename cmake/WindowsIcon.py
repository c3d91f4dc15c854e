#!/usr/bin/env python3
"""Writes a Windows icon file from square PNG images, one per size.

Sizes up to 128 pixels are stored as 32-bit DIBs with an AND mask, as every reader of
.ico files understands; larger ones as the PNG itself, as Windows Vista and later read
them. Run as: WindowsIcon.py output.ico image16.png image24.png ...
"""
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_png(data):
    """The width, height and rows of RGBA bytes of an 8-bit, non-interlaced PNG."""
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG image")
    position = len(PNG_SIGNATURE)
    header = None
    compressed = b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("PNG image without a header")
    width, height, depth, colour, _, _, interlace = header
    channels = {6: 4, 2: 3}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError("only 8-bit RGB or RGBA PNG images without interlacing are read")
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    offset = 0
    for _ in range(height):
        kind = raw[offset]
        line = bytearray(raw[offset + 1:offset + 1 + stride])
        offset += 1 + stride
        for index in range(stride):
            left = line[index - channels] if index >= channels else 0
            up = previous[index]
            corner = previous[index - channels] if index >= channels else 0
            if kind == 1:
                line[index] = (line[index] + left) & 0xFF
            elif kind == 2:
                line[index] = (line[index] + up) & 0xFF
            elif kind == 3:
                line[index] = (line[index] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - corner
                distances = (abs(estimate - left), abs(estimate - up), abs(estimate - corner))
                nearest = (left, up, corner)[distances.index(min(distances))]
                line[index] = (line[index] + nearest) & 0xFF
            elif kind != 0:
                raise ValueError("unknown PNG filter %d" % kind)
        if channels == 3:
            rgba = bytearray()
            for index in range(0, stride, 3):
                rgba += line[index:index + 3] + b"\xff"
            rows.append(bytes(rgba))
        else:
            rows.append(bytes(line))
        previous = line
    return width, height, rows


def dib_entry(width, height, rows):
    """BITMAPINFOHEADER (twice the height: colour and mask), BGRA rows bottom up, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(rows):
        for index in range(0, len(row), 4):
            red, green, blue, alpha = row[index:index + 4]
            colour += bytes((blue, green, red, alpha))
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x in range(width):
            if row[x * 4 + 3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(colour) + bytes(mask)


def main(arguments):
    if len(arguments) < 2:
        sys.exit("usage: WindowsIcon.py output.ico image.png...")
    entries = []
    for path in arguments[1:]:
        with open(path, "rb") as image:
            data = image.read()
        width, height, rows = read_png(data)
        if width != height or width > 256:
            sys.exit("%s: an icon image must be square and at most 256 pixels" % path)
        body = data if width > 128 else dib_entry(width, height, rows)
        entries.append((width, body))
    entries.sort(key=lambda entry: entry[0])
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(directory) + 16 * len(entries)
    bodies = b""
    for size, body in entries:
        stored = 0 if size == 256 else size
        directory += struct.pack("<BBBBHHII", stored, stored, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
        bodies += body
    with open(arguments[0], "wb") as output:
        output.write(directory + bodies)


if __name__ == "__main__":
    main(sys.argv[1:])
