#!/usr/bin/env python3
"""Writes a zip archive whose bytes depend on the files' contents alone: the members in the
order given, each dated SOURCE_DATE_EPOCH (else 1980-01-01), with fixed permissions and
no owner. Run as: ZipArchive.py archive.zip name=path ...
"""
import os
import sys
import time
import zipfile


def main(arguments):
    if len(arguments) < 2:
        sys.exit("usage: ZipArchive.py archive.zip name=path...")
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    # A zip date cannot lie before 1980.
    date = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(arguments[0] + ".tmp", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for member in arguments[1:]:
            name, path = member.split("=", 1)
            info = zipfile.ZipInfo(name, date)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so the modes below are read
            mode = 0o755 if name.endswith(".exe") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            with open(path, "rb") as source:
                archive.writestr(info, source.read())
    os.replace(arguments[0] + ".tmp", arguments[0])


if __name__ == "__main__":
    main(sys.argv[1:])
