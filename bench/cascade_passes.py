#!/usr/bin/env python3
"""How many cascade passes reach the screen, under X11 (Xvfb) and native Wayland (headless sway).

On each display server the game runs under strace and deals N new games; each cascade's board
is photographed without pause (an X11 screen grab, grim on Wayland). The passes made are the
game's 100 ms sleeps, less each cascade's last pass, which finds the board still and so can
show nothing new; the passes shown are the times the pictures changed.

    cascade_passes.py --game build/glintorb \\
        --input-client build/tests/e2e/wayland/glintorb-wayland-input [--cascades 20] [--servers x11,wayland]
"""

import argparse
import os
import shlex
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tests", "e2e", "wayland"), os.path.join(HERE, "..", "tests", "e2e")]

import harness  # noqa: E402
import wayland_rig  # noqa: E402
from harness import CLIENT_HEIGHT, CLIENT_WIDTH  # noqa: E402

SERVER_NAMES = {"x11": "X11 (Xvfb)", "wayland": "Wayland (headless sway)"}


class TracedSession(harness.Session):
    """The X11 session with the game under strace, which records its 100 ms sleeps as the
    Wayland rig's strace does. strace -D keeps the game at the process id the session started,
    so the session finds its window by that id as usual."""

    passes = None

    def start_game(self):
        trace = os.path.join(self.workdir, "sleeps.strace")
        starter = os.path.join(self.workdir, "traced-game")
        command = ["strace", "-D", "-f", "--seccomp-bpf", "-qq", "-ttt", "-e", "trace=clock_nanosleep,nanosleep",
                   "-e", "signal=none", "-o", trace, "--", self.program]
        with open(starter, "w") as file:
            file.write("#!/bin/sh\nexec " + " ".join(map(shlex.quote, command)) + "\n")
        os.chmod(starter, 0o755)
        self.passes = wayland_rig.PassCounter(trace)
        program, self.program = self.program, starter
        try:
            super().start_game()
        finally:
            self.program = program

    def close(self):
        super().close()
        if self.passes is not None:
            self.passes.stop()

    def wait_passes(self, mark, at_least):
        """Waits until `at_least` passes came after `mark`, then none for a while."""
        deadline = time.monotonic() + harness.IDLE_TIMEOUT
        while True:
            self.check_running()
            count, last = self.passes.count(), self.passes.last()
            if count - mark >= at_least and (last is None or time.time() - last >= wayland_rig.QUIET_SECONDS + 0.1):
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"still busy after {harness.IDLE_TIMEOUT} s: {count - mark} passes")
            time.sleep(0.02)

    def watch_cascade(self):
        """The X11 twin of the Wayland rig's watch_cascade: Ctrl down and its own pass over,
        then N, grabbing the board without pause until the passes stop. Returns (passes made,
        the picture before, the pictures during the cascade)."""
        self.wait_passes(self.passes.count(), 0)
        mark = self.passes.count()
        self.xdotool("keydown", "ctrl")
        self.wait_passes(mark, 1)
        left, top = self.client_origin()
        before = self.stable_client()
        mark = self.passes.count()
        self.xdotool("key", "n")
        pictures = []
        deadline = time.monotonic() + harness.IDLE_TIMEOUT
        while True:
            pictures.append(self.grab(left, top, CLIENT_WIDTH, CLIENT_HEIGHT))
            if self.passes.count() > mark and time.time() - self.passes.last() > wayland_rig.QUIET_SECONDS + 0.1:
                break
            if time.monotonic() > deadline:
                raise AssertionError(f"the cascade did not end within {harness.IDLE_TIMEOUT} s")
        self.xdotool("keyup", "ctrl")
        return len(self.passes.since(mark)), before, pictures


def count(game, cascades, server, verbose):
    """(passes made, passes shown) over `cascades` new games."""
    made_total = shown_total = 0
    for cascade in range(cascades):
        made, before, pictures = game.watch_cascade()
        shown = wayland_rig.picture_changes(before, pictures)
        changing = wayland_rig.new_game_passes_that_change(made)
        made_total += changing
        shown_total += shown
        if verbose:
            print(f"{server} cascade {cascade + 1}: {shown} of {changing} passes shown", flush=True)
    return made_total, shown_total


def run_x11(program, cascades, verbose):
    with TracedSession(program) as session:
        session.new_game()
        return count(session, cascades, "x11", verbose)


def run_wayland(program, cascades, verbose):
    with wayland_rig.Desktop() as desktop, wayland_rig.Game(desktop, program) as game:
        game.new_game()
        return count(game, cascades, "wayland", verbose)


RUNNERS = {"x11": run_x11, "wayland": run_wayland}


def missing_tools(server):
    if server == "wayland":
        return wayland_rig.missing_tools()
    return [package for tool, package in (("Xvfb", "xvfb"), ("xdotool", "xdotool"), ("strace", "strace"))
            if shutil.which(tool) is None]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--input-client", required=True)
    parser.add_argument("--cascades", type=int, default=20)
    parser.add_argument("--servers", default="x11,wayland", help="comma-separated: x11, wayland")
    parser.add_argument("--verbose", action="store_true", help="a line per cascade")
    arguments = parser.parse_args()
    os.environ["GLINTORB_WAYLAND_INPUT"] = os.path.abspath(arguments.input_client)
    servers = [name for name in arguments.servers.split(",") if name]
    unknown = [name for name in servers if name not in RUNNERS]
    if unknown:
        sys.exit(f"cascade_passes: unknown display server {', '.join(unknown)}")
    missing = sorted({tool for server in servers for tool in missing_tools(server)})
    if missing:
        sys.exit("cascade_passes: install " + ", ".join(missing))

    rows = []
    for server in servers:
        made, shown = RUNNERS[server](os.path.abspath(arguments.game), arguments.cascades, arguments.verbose)
        print(f"{SERVER_NAMES[server]}: passes shown / passes made: {shown} / {made} "
              f"over {arguments.cascades} cascades", flush=True)
        rows.append((SERVER_NAMES[server], arguments.cascades, made, shown))

    print()
    print(f"{'display server':<24} {'cascades':>8} {'passes made':>11} {'passes shown':>12} {'shown/made':>10}")
    for name, cascades, made, shown in rows:
        print(f"{name:<24} {cascades:>8} {made:>11} {shown:>12} {shown / made:>10.1%}")


if __name__ == "__main__":
    main()
