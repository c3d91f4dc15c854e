#!/usr/bin/env python3
"""Writes a Windows icon file from square PNG images, one per size, each stored as the
PNG itself, as Windows Vista and later read icon images of every size.
Run as: WindowsIcon.py output.ico image16.png image24.png ...
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, path):
    """The width and height from a PNG image's header, which comes first."""
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        sys.exit("%s: not a PNG image" % path)
    return struct.unpack(">II", data[16:24])


def main(arguments):
    if len(arguments) < 2:
        sys.exit("usage: WindowsIcon.py output.ico image.png...")
    entries = []
    for path in arguments[1:]:
        with open(path, "rb") as image:
            data = image.read()
        width, height = png_size(data, path)
        if width != height or width > 256:
            sys.exit("%s: an icon image must be square and at most 256 pixels" % path)
        entries.append((width, data))
    entries.sort(key=lambda entry: entry[0])
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(directory) + 16 * len(entries)
    bodies = b""
    for size, body in entries:
        stored = 0 if size == 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", stored, stored, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
        bodies += body
    with open(arguments[0], "wb") as output:
        output.write(directory + bodies)


if __name__ == "__main__":
    main(sys.argv[1:])
