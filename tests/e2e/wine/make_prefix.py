#!/usr/bin/env python3
"""Makes the Wine prefix that WINEPREFIX names, with HOME beside it, at the DPI given, unless
it is already there at that DPI: the template that each suite's own prefix is copied from.
Wine writes nothing into the machine's menus or elsewhere outside the two folders.

    WINEPREFIX=... HOME=... make_prefix.py 96|192"""
import os
import shutil
import subprocess
import sys

import launcher

DPI_KEYS = ("HKCU\\Control Panel\\Desktop", "HKLM\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts")


def wine_environment():
    env = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
    env.update(launcher.Launcher().environment())
    return env


def run(*command):
    result = subprocess.run(command, env=wine_environment(), stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=600)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}): {result.stdout}{result.stderr}")
    return result.stdout


def dpi_of(key, wine):
    output = subprocess.run([wine, "reg", "query", key, "/v", "LogPixels"], env=wine_environment(),
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120).stdout
    for line in output.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[0] == "LogPixels" and fields[1] == "REG_DWORD":
            return int(fields[2], 16)
    return None


def main():
    dpi = int(sys.argv[1])
    prefix, home = os.environ["WINEPREFIX"], os.environ["HOME"]
    wine = os.environ["GLINTORB_LAUNCHER"]
    server = os.path.join(os.path.dirname(wine), "wineserver")
    marker = os.path.join(prefix, "glintorb-dpi")
    try:
        with open(marker) as made:
            marked = int(made.read())
    except (OSError, ValueError):
        marked = None
    if marked == dpi:
        # A program run in it brings it up to date with this Wine, should Wine have changed
        # since it was made: the template, never a suite's copy of it (see own_prefix.py).
        found = {key: dpi_of(key, wine) for key in DPI_KEYS}
        run(server, "-w")
        if all(value == dpi for value in found.values()):
            print(f"{prefix} is there, at {dpi} DPI")
            return
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(home, exist_ok=True)
    run(os.path.join(os.path.dirname(wine), "wineboot"), "-i")
    for key in DPI_KEYS:
        run(wine, "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
    found = {key: dpi_of(key, wine) for key in DPI_KEYS}
    run(server, "-w")
    if any(value != dpi for value in found.values()):
        sys.exit(f"the prefix does not hold {dpi} DPI: {found}")
    with open(marker, "w") as made:
        made.write(str(dpi))
    print(f"made {prefix} at {dpi} DPI")


if __name__ == "__main__":
    main()
