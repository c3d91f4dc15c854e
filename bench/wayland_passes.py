#!/usr/bin/env python3
"""How many cascade passes reach the screen on a headless Wayland compositor.

Runs the game on a private headless sway (the rig of tests/e2e/wayland), deals N new games
and photographs the board with grim without pause during each cascade; the passes made are
the game's 100 ms sleeps, counted by strace, less each cascade's last pass, which finds the
board still and so can show nothing new.

    wayland_passes.py --game build/glintorb \\
        --input-client build/tests/e2e/wayland/glintorb-wayland-input [--cascades 20]
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tests", "e2e", "wayland"), os.path.join(HERE, "..", "tests", "e2e")]

import wayland_rig  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--input-client", required=True)
    parser.add_argument("--cascades", type=int, default=20)
    arguments = parser.parse_args()
    os.environ["GLINTORB_WAYLAND_INPUT"] = os.path.abspath(arguments.input_client)
    missing = wayland_rig.missing_tools()
    if missing:
        sys.exit("wayland_passes: install " + ", ".join(missing))

    made_total = shown_total = 0
    with wayland_rig.Desktop() as desktop, wayland_rig.Game(desktop, os.path.abspath(arguments.game)) as game:
        game.new_game()
        for cascade in range(arguments.cascades):
            made, before, pictures = game.watch_cascade()
            shown = wayland_rig.picture_changes(before, pictures)
            changing = wayland_rig.new_game_passes_that_change(made)
            made_total += changing
            shown_total += shown
            print(f"cascade {cascade + 1}: {shown} of {changing} passes shown", flush=True)
    print(f"passes shown / passes made: {shown_total} / {made_total} over {arguments.cascades} cascades")


if __name__ == "__main__":
    main()
