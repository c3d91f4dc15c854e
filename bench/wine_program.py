#!/usr/bin/env python3
"""Whole-program figures of the Windows build beside the Windows floor, under Wine, from outside.

Both exes are stripped first and the stripped copies are what run, as the zip and the
installer ship the game: Wine reads a PE image's sections into memory at start, debug data
included, which would add its megabytes to start-up and memory.
Under one Xvfb, at each DPI (a Wine prefix of its own, LogPixels set), glintorb_frame_probe
starts glintorb.exe and the floor through wine in turn (game, floor, floor, game, ...) and
watches the X server's damage reports on Wine's window while it types with XTest: start-up
to first frame, key to screen, the pass period of cascades, CPU while idle and peak resident
memory of the Windows process. Each prefix's Wine server is kept running for the whole run,
so start-up is the program's own and not the server's. Also the stripped size of each exe.
Every figure printed was measured in this run.

    wine_program.py --probe build/bench/glintorb_frame_probe --game build-windows/glintorb.exe \\
                    --floor build-windows/bench/win32/glintorb_floor.exe --work build-windows/bench-wine
"""

import argparse
import json
import os
import random
import statistics
import shutil
import subprocess
import sys
import tempfile
import time

# The figures are summed up as the desktop's are. Sessions end by Ctrl+X (clean: status 0),
# start-up runs by SIGTERM (clean: by it); before the first game, Ctrl+X waits for the empty
# board to settle, seconds under Wine.
from whole_program import Xvfb, summarise

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_PREFIX = os.path.join(HERE, "..", "tests", "e2e", "wine", "make_prefix.py")
PASS_MS = 100.0
PROGRAMS = ("game", "floor")
WINE_ENVIRONMENT = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}
SIZE_GOAL = 400 * 1024


def fail(message):
    print("wine_program: " + message, file=sys.stderr)
    sys.exit(1)


class WineRunner:
    def __init__(self, options, display):
        self.options = options
        self.display = display
        self.runtime_dir = tempfile.mkdtemp(prefix="glintorb-wine-bench-")
        os.chmod(self.runtime_dir, 0o700)
        self.server = os.path.join(os.path.dirname(options.wine), "wineserver")

    def env(self, dpi):
        folder = os.path.join(self.options.work, f"dpi-{dpi}")
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("QT_", "GLINTORB_", "WINE")) and key != "WAYLAND_DISPLAY"}
        env.update(WINE_ENVIRONMENT, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime_dir,
                   HOME=os.path.join(folder, "home"), WINEPREFIX=os.path.join(folder, "prefix"))
        return env

    def prepare(self, dpi):
        """Makes the prefix if it is not there yet, then starts its server for good."""
        env = dict(self.env(dpi), GLINTORB_LAUNCHER=self.options.wine,
                   PYTHONPATH=os.path.join(HERE, "..", "tests", "e2e"))
        env.pop("DISPLAY")
        made = subprocess.run([sys.executable, "-B", MAKE_PREFIX, str(dpi)], env=env, capture_output=True, text=True,
                              timeout=900)
        if made.returncode != 0:
            fail(f"no Wine prefix at {dpi} DPI: {made.stdout}{made.stderr}")
        # A server left from an earlier run holds on to another X server.
        self.finish(dpi)
        subprocess.run([self.server, "-p"], env=self.env(dpi), check=True, timeout=60, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def finish(self, dpi):
        subprocess.run([self.server, "-k"], env=self.env(dpi), check=False, timeout=60)
        subprocess.run([self.server, "-w"], env=self.env(dpi), check=False, timeout=60)

    def run(self, name, dpi, session):
        if session:
            arguments = ["--keys", str(self.options.keys), "--cascades", str(self.options.cascades),
                         "--idle-ms", str(self.options.idle_ms)]
        else:
            arguments = ["--keys", "0", "--cascades", "0", "--idle-ms", "0", "--terminate"]
        program = self.options.game if name == "game" else self.options.floor
        command = [self.options.probe, *arguments, "--", self.options.wine, program]
        # The program's output goes to a file, not a pipe: the Wine services it starts keep
        # its descriptors open for as long as the prefix's server runs.
        with tempfile.TemporaryFile("w+") as said:
            try:
                result = subprocess.run(command, env=self.env(dpi), stdout=subprocess.PIPE, stderr=said, text=True,
                                        timeout=300)
            except subprocess.TimeoutExpired:
                # What the probe started is a process of the prefix's server: end them all.
                self.finish(dpi)
                fail(f"{name} at {dpi} DPI: the probe did not finish within 300 s")
            said.seek(0)
            if result.returncode != 0:
                fail(f"{name} at {dpi} DPI: probe failed ({result.returncode}): {said.read().strip()[-2000:]}")
        try:
            return json.loads(result.stdout)
        except json.JSONDecodeError:
            fail(f"{name} at {dpi} DPI: unreadable probe output: {result.stdout[-500:]}")

    def alternate(self, dpi, pairs, session):
        """Game and floor in turn; the order flips every pair so neither always goes first."""
        runs = {name: [] for name in PROGRAMS}
        for pair in range(pairs):
            for name in (PROGRAMS if pair % 2 == 0 else PROGRAMS[::-1]):
                runs[name].append(self.run(name, dpi, session))
        return runs


def stripped_copy(strip, program, folder):
    copy = os.path.join(folder, os.path.basename(program))
    subprocess.run([strip, "--strip-all", "-o", copy, program], check=True, timeout=60)
    return copy


def ratio_interval(game, floor, resamples=2000):
    """The 95 % range of the median ratio over the runs drawn again at random (a fixed seed,
    so the same runs print the same range): how far apart two runs of this many may land."""
    draw = random.Random(15)
    ratios = sorted(statistics.median(draw.choices(game, k=len(game)))
                    / statistics.median(draw.choices(floor, k=len(floor))) for _ in range(resamples))
    return ratios[int(0.025 * resamples)], ratios[int(0.975 * resamples) - 1]


def triple(d, digits=2):
    return f"{d['min']:.{digits}f} / {d['median']:.{digits}f} / {d['max']:.{digits}f}" if d else "-"


def print_tables(results, raw, sizes):
    print("\n== Windows build under Wine, game beside floor (ms unless marked; min / median / max)")
    print("| DPI | Program | Key to screen | Pass period, mean / median (max) | Start-up to first frame "
          "| Peak RSS (KiB, median) |")
    print("|---|---|---|---|---|---|")
    for dpi, figures in results.items():
        for name in PROGRAMS:
            f = figures[name]
            period = f["pass_period_ms"]
            period_text = (f"{period['mean']:.3f} / {period['median']:.3f} ({period['max']:.3f}), n={period['n']}"
                           if period else "(no cascade)")
            print(f"| {dpi} | {name} | {triple(f['key_to_screen_ms'], 3)} | {period_text} | "
                  f"{triple(f['startup_ms'])} | {f['peak_rss_kb']['median']:.0f} |")

    def verdict(met):
        return "met" if met else "missed"

    print("\n== Goals (benchmarks, not tests)")
    print("| DPI | Key to screen, median game / floor (<= 1.2) | Pass period, mean (<= 101 ms) "
          "| Start-up, median game / floor (<= 1.1; resampled 95 % range) |")
    print("|---|---|---|---|")
    for dpi, figures in results.items():
        game, floor = figures["game"], figures["floor"]
        key_ratio = game["key_to_screen_ms"]["median"] / floor["key_to_screen_ms"]["median"]
        period = game["pass_period_ms"]["mean"]
        start_ratio = game["startup_ms"]["median"] / floor["startup_ms"]["median"]
        low, high = ratio_interval(*([run["startup_ms"] for run in raw[dpi]["startup_runs"][name]] for name in PROGRAMS))
        print(f"| {dpi} | {key_ratio:.3f} x, {verdict(key_ratio <= 1.2)} | {period:.3f} ms, "
              f"{verdict(period <= PASS_MS + 1)} | {start_ratio:.3f} x ({low:.3f} to {high:.3f}), "
              f"{verdict(start_ratio <= 1.1)} |")
    print(f"\nStripped glintorb.exe: {sizes['game']} bytes ({sizes['game'] / 1024:.1f} KiB; goal <= 400 KiB, "
          f"{verdict(sizes['game'] <= SIZE_GOAL)}); stripped floor: {sizes['floor']} bytes "
          f"({sizes['floor'] / 1024:.1f} KiB)")

    print("\n== Also measured")
    for dpi, figures in results.items():
        for name in PROGRAMS:
            f = figures[name]
            idle = f["idle_cpu_ms"]
            print(f"  {dpi} DPI {name:5}: window {f['window'][0]} x {f['window'][1]}, key damage "
                  f"{f['key_area'][2]} x {f['key_area'][3]} at +{f['key_area'][0]}+{f['key_area'][1]}; "
                  f"idle CPU per session median {idle['median']:.3f} ms (max {idle['max']:.3f}), "
                  f"{f['idle_damage_events']} damage while idle; {f['key_to_screen_ms']['n']} keys "
                  f"({f['key_misses']} unanswered), {f['cascades']} New games; clean ends (sessions by Ctrl+X, "
                  f"status 0; start-up runs by SIGTERM) {f['clean_exits']}/{f['runs']}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True)
    parser.add_argument("--game", required=True, help="glintorb.exe")
    parser.add_argument("--floor", required=True, help="glintorb_floor.exe")
    parser.add_argument("--work", required=True, help="a folder for the Wine prefixes, one per DPI")
    parser.add_argument("--wine", default=shutil.which("wine") or "/usr/bin/wine")
    parser.add_argument("--strip", default=shutil.which("x86_64-w64-mingw32-strip") or "x86_64-w64-mingw32-strip")
    parser.add_argument("--dpis", default="96,192", help="LogPixels values, comma-separated")
    parser.add_argument("--startup-runs", type=int, default=100, help="start-up-only runs of each, per DPI")
    parser.add_argument("--sessions", type=int, default=3, help="full sessions of each, per DPI")
    parser.add_argument("--keys", type=int, default=20, help="arrow keys timed per session")
    parser.add_argument("--cascades", type=int, default=3, help="New games per session")
    parser.add_argument("--idle-ms", type=int, default=2000, help="idle time per session")
    parser.add_argument("--json", help="also write every run and figure to this file")
    options = parser.parse_args()
    if options.startup_runs < 1 or options.sessions < 1:
        fail("--startup-runs and --sessions must be at least 1")
    for tool in ("Xvfb", options.wine, options.strip):
        if not shutil.which(tool):
            fail(f"{tool} is not installed")
    for name in ("probe", "game", "floor", "work"):
        setattr(options, name, os.path.abspath(getattr(options, name)))
    dpis = [int(dpi) for dpi in options.dpis.split(",") if dpi.strip()]
    stripped_folder = os.path.join(options.work, "stripped")
    os.makedirs(stripped_folder, exist_ok=True)
    options.game = stripped_copy(options.strip, options.game, stripped_folder)
    options.floor = stripped_copy(options.strip, options.floor, stripped_folder)
    sizes = {name: os.path.getsize(getattr(options, name)) for name in PROGRAMS}

    server = Xvfb()
    runner = WineRunner(options, server.display)
    results, raw = {}, {}
    try:
        print(f"Xvfb on {server.display}, no window manager; per DPI {options.startup_runs} start-up runs and "
              f"{options.sessions} sessions ({options.cascades} New games, {options.keys} arrow keys, "
              f"{options.idle_ms} ms idle) of each, game and floor alternating; one warm-up pair first, not counted; "
              f"the stripped copies run, from {stripped_folder}", flush=True)
        for dpi in dpis:
            begun = time.monotonic()
            runner.prepare(dpi)
            try:
                runner.alternate(dpi, 1, session=False)
                starts = runner.alternate(dpi, options.startup_runs, session=False)
                sessions = runner.alternate(dpi, options.sessions, session=True)
            finally:
                runner.finish(dpi)
            results[dpi] = summarise(starts, sessions, cascading=PROGRAMS)
            raw[dpi] = {"startup_runs": starts, "sessions": sessions}
            print(f"  {dpi} DPI done in {time.monotonic() - begun:.0f} s", flush=True)
    finally:
        server.stop()
        shutil.rmtree(runner.runtime_dir, ignore_errors=True)

    print_tables(results, raw, sizes)
    if options.json:
        with open(options.json, "w") as stream:
            json.dump({"figures": results, "sizes": sizes, "runs": raw}, stream, indent=1)
        print(f"\n(all figures and runs also in {options.json})")


if __name__ == "__main__":
    main()
