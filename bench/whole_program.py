#!/usr/bin/env python3
"""Whole-program figures of the game beside the floor program and a genre peer, measured from outside.

Under one Xvfb, at each scale, glintorb_frame_probe starts the game, the floor and (when
given) the peer in turn, each round in another order, and watches the X server's damage
reports while it types with XTest: start-up to first frame, key to screen, the pass period
of cascades, CPU while idle and peak resident memory. No program is asked for anything: no
trace variables, no output of its own. Every figure printed was measured in this run.

The peer is Debian's sgt-puzzles samegame (GTK 3), played with the same arrow keys, which
move its cursor. Its scale: GDK_SCALE at whole scales; GTK 3 has no fractional one, so at
1.5 its tiles are drawn 1.5 times their size (SAMEGAME_TILESIZE) and its text 1.5 times
(GDK_DPI_SCALE). Like the game and the floor where there is no session bus, it is started
without one and without the accessibility bridge.

Keys are spaced as a player's are, far apart next to a frame: each is sent only after the
window has had no damage for --key-quiet-ms (300 by default).

    whole_program.py --probe build/bench/glintorb_frame_probe --game build/glintorb \\
                     --floor build/bench/glintorb_floor [--peer /usr/games/sgt-samegame]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PASS_MS = 100.0
PROGRAMS = ("game", "floor", "peer")
# samegame's own tile size at scale 1, in pixels.
PEER_TILE = 32


def fail(message):
    print("whole_program: " + message, file=sys.stderr)
    sys.exit(1)


class Xvfb:
    """A private X server; -displayfd lets it pick a free display number itself."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or self.process.poll() is not None:
                    fail("Xvfb did not start")
                chunk = pipe.read(1)
                if not chunk:
                    fail("Xvfb closed its display pipe")
                number += chunk
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class Runner:
    def __init__(self, probe, programs, display, options):
        self.probe = probe
        self.programs = programs
        self.display = display
        self.options = options
        self.runtime_dir = tempfile.mkdtemp(prefix="glintorb-bench-")
        os.chmod(self.runtime_dir, 0o700)

    def env(self, name, scale):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("QT_", "GLINTORB_", "GDK_", "SAMEGAME_")) and key != "WAYLAND_DISPLAY"}
        env.update(DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime_dir)
        if name == "peer":
            whole = float(scale).is_integer()
            env.update(GDK_BACKEND="x11", GDK_SCALE=str(int(float(scale))) if whole else "1",
                       NO_AT_BRIDGE="1", DBUS_SESSION_BUS_ADDRESS="disabled:")
            if not whole:
                env.update(GDK_DPI_SCALE=scale, SAMEGAME_TILESIZE=str(round(PEER_TILE * float(scale))))
        else:
            env.update(QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale)
        return env

    def run(self, name, scale, session):
        if session and name == "peer":
            # No cascade to watch, and no Ctrl+X: it ends as a desktop ends it.
            arguments = ["--keys", str(self.options.keys), "--cascades", "0", "--idle-ms", str(self.options.idle_ms),
                         "--terminate"]
        elif session:
            arguments = ["--keys", str(self.options.keys), "--cascades", str(self.options.cascades),
                         "--idle-ms", str(self.options.idle_ms)]
        else:
            arguments = ["--keys", "0", "--cascades", "0", "--idle-ms", "0", "--terminate"]
        arguments += ["--key-quiet-ms", str(self.options.key_quiet_ms)]
        command = [self.probe, *arguments, "--", self.programs[name]]
        result = subprocess.run(command, env=self.env(name, scale), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, timeout=300)
        if result.returncode != 0:
            fail(f"{name} at scale {scale}: probe failed ({result.returncode}): {result.stderr.strip()[-2000:]}")
        try:
            return json.loads(result.stdout)
        except json.JSONDecodeError:
            fail(f"{name} at scale {scale}: unreadable probe output: {result.stdout[-500:]}")

    def alternate(self, scale, rounds, session):
        """Every program once a round; the order turns each round, so none always goes first."""
        names = [name for name in PROGRAMS if name in self.programs]
        runs = {name: [] for name in names}
        for turn in range(rounds):
            shift = turn % len(names)
            order = names[shift:] + names[:shift]
            for name in (order if turn % 2 == 0 else order[::-1]):
                runs[name].append(self.run(name, scale, session))
        return runs


def describe(values):
    if not values:
        return None
    return {"n": len(values), "mean": statistics.fmean(values), "median": statistics.median(values),
            "min": min(values), "max": max(values)}


def peak_kb(run):
    return max(run["vm_hwm_kb"]["session"], run["vm_hwm_kb"]["startup"], run["ru_maxrss_kb"])


def pass_periods(runs):
    """Gaps between consecutive damage bursts of one cascade: each gap holds one pass."""
    gaps = []
    for run in runs:
        for cascade in run["cascades"]:
            bursts = cascade["bursts_ms"]
            gaps += [b - a for a, b in zip(bursts, bursts[1:])]
    return gaps


def summarise(starts, sessions, cascading=("game",)):
    """The figures of each program; the pass period only for those whose New makes a cascade."""
    figures = {}
    for name in sessions:
        keys = [key for run in sessions[name] for key in run["key_ms"]]
        figures[name] = {
            "startup_ms": describe([run["startup_ms"] for run in starts[name]]),
            "key_to_screen_ms": describe(keys),
            "key_misses": sum(run["key_misses"] for run in sessions[name]),
            "pass_period_ms": describe(pass_periods(sessions[name])) if name in cascading else None,
            "cascades": sum(len(run["cascades"]) for run in sessions[name]),
            "peak_rss_kb": describe([peak_kb(run) for run in sessions[name]]),
            "startup_peak_rss_kb": describe([peak_kb(run) for run in starts[name]]),
            "idle_cpu_ms": describe([run["idle"]["cpu_ms"] for run in sessions[name]]),
            "idle_damage_events": sum(run["idle"]["damage_events"] for run in sessions[name]),
            "clean_exits": sum(run["clean_exit"] for run in starts[name] + sessions[name]),
            "runs": len(starts[name]) + len(sessions[name]),
            "window": sessions[name][0]["window"],
            "key_area": sessions[name][0]["key_area"],
        }
    return figures


def in_process_handler_us(directory, scale):
    """The game's cursor key handler alone (no repaint) from glintorb_bench's JSON, if run."""
    if not directory:
        return None
    path = os.path.join(directory, f"micro-ratio-{scale}.json")
    try:
        with open(path) as stream:
            report = json.load(stream)
    except (OSError, json.JSONDecodeError):
        return None
    # The median of the repetitions, or the one run when there was one repetition.
    entries = [entry for entry in report.get("benchmarks", [])
               if entry.get("name", "").startswith("BM_CursorKey/HandlerOnly/")]
    chosen = [entry for entry in entries if entry.get("aggregate_name") == "median"] or \
             [entry for entry in entries if entry.get("run_type") == "iteration"]
    if not chosen:
        return None
    to_us = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[chosen[0].get("time_unit", "ns")]
    return chosen[0]["real_time"] * to_us


def triple(d, digits=2):
    return f"{d['min']:.{digits}f} / {d['median']:.{digits}f} / {d['max']:.{digits}f}" if d else "-"


def print_tables(results, in_process_dir):
    print("\n== Whole program, game beside floor and peer (ms unless marked; min / median / max)")
    print("| Scale | Program | Key to screen | Pass period, mean / median (max) | Start-up to first frame "
          "| Peak RSS (KiB, median) | Key handler in process |")
    print("|---|---|---|---|---|---|---|")
    for scale, figures in results.items():
        handler = in_process_handler_us(in_process_dir, scale)
        for name in figures:
            f = figures[name]
            period = f["pass_period_ms"]
            period_text = (f"{period['mean']:.3f} / {period['median']:.3f} ({period['max']:.3f}), n={period['n']}"
                           if period else "(no cascade)")
            handler_text = f"{handler:.1f} us" if (handler is not None and name == "game") else "-"
            print(f"| {scale} | {name} | {triple(f['key_to_screen_ms'], 3)} | {period_text} | "
                  f"{triple(f['startup_ms'])} | {f['peak_rss_kb']['median']:.0f} | {handler_text} |")

    print("\n== Goals (benchmarks, not tests)")
    print("| Scale | Key to screen, median game / floor (<= 1.2) | Key to screen, median game / peer (< 1) "
          "| Pass period, mean (<= 101 ms; at 1x aim <= 100.5) "
          "| Start-up, median game / floor (<= 1.05) | Peak RSS, median game - floor (<= +1024 KiB) |")
    print("|---|---|---|---|---|---|")
    for scale, figures in results.items():
        game, floor = figures["game"], figures["floor"]
        key_ratio = game["key_to_screen_ms"]["median"] / floor["key_to_screen_ms"]["median"]
        period = game["pass_period_ms"]["mean"]
        start_ratio = game["startup_ms"]["median"] / floor["startup_ms"]["median"]
        rss = game["peak_rss_kb"]["median"] - floor["peak_rss_kb"]["median"]

        def verdict(met):
            return "met" if met else "missed"

        aim = f"; aim {verdict(period <= PASS_MS + 0.5)}" if float(scale) == 1 else ""
        peer_text = "(no peer)"
        if "peer" in figures:
            peer_ratio = game["key_to_screen_ms"]["median"] / figures["peer"]["key_to_screen_ms"]["median"]
            peer_text = f"{peer_ratio:.3f} x, {verdict(peer_ratio < 1)}"
        print(f"| {scale} | {key_ratio:.3f} x, {verdict(key_ratio <= 1.2)} | {peer_text} | {period:.3f} ms, "
              f"{verdict(period <= PASS_MS + 1)}{aim} | {start_ratio:.3f} x, {verdict(start_ratio <= 1.05)} | "
              f"{rss:+.0f} KiB, {verdict(rss <= 1024)} |")

    print("\n== Also measured")
    for scale, figures in results.items():
        for name in figures:
            f = figures[name]
            idle = f["idle_cpu_ms"]
            print(f"  scale {scale} {name:5}: window {f['window'][0]} x {f['window'][1]}, key damage "
                  f"{f['key_area'][2]} x {f['key_area'][3]} at +{f['key_area'][0]}+{f['key_area'][1]}; "
                  f"idle CPU per session median {idle['median']:.3f} ms (max {idle['max']:.3f}), "
                  f"{f['idle_damage_events']} damage while idle; start-up runs' peak RSS median "
                  f"{f['startup_peak_rss_kb']['median']:.0f} KiB; {f['key_to_screen_ms']['n']} keys "
                  f"({f['key_misses']} unanswered), {f['cascades']} New games; clean ends {f['clean_exits']}"
                  f"/{f['runs']}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--peer", help="a genre peer to measure beside them: sgt-puzzles' samegame")
    parser.add_argument("--scales", default="1,1.5,2,3", help="QT_SCALE_FACTOR values, comma-separated")
    parser.add_argument("--startup-runs", type=int, default=10, help="start-up-only runs of each, per scale")
    parser.add_argument("--sessions", type=int, default=3, help="full sessions of each, per scale")
    parser.add_argument("--keys", type=int, default=20, help="arrow keys timed per session")
    parser.add_argument("--cascades", type=int, default=3, help="New games per session")
    parser.add_argument("--idle-ms", type=int, default=2000, help="idle time per session")
    parser.add_argument("--key-quiet-ms", type=int, default=300,
                        help="no damage for this long before each timed key, as between a player's keys")
    parser.add_argument("--in-process", help="directory of glintorb_bench's micro-ratio-SCALE.json files")
    parser.add_argument("--json", help="also write every run and figure to this file")
    options = parser.parse_args()
    if options.startup_runs < 1 or options.sessions < 1:
        fail("--startup-runs and --sessions must be at least 1")
    if not shutil.which("Xvfb"):
        fail("Xvfb is not installed")
    programs = {"game": os.path.abspath(options.game), "floor": os.path.abspath(options.floor)}
    if options.peer:
        if not os.access(options.peer, os.X_OK):
            fail(f"the peer {options.peer} is not installed")
        programs["peer"] = os.path.abspath(options.peer)
    probe = os.path.abspath(options.probe)
    scales = [scale.strip() for scale in options.scales.split(",") if scale.strip()]

    server = Xvfb()
    runner = Runner(probe, programs, server.display, options)
    results, raw = {}, {}
    try:
        print(f"Xvfb on {server.display}; per scale {options.startup_runs} start-up runs and {options.sessions} "
              f"sessions ({options.cascades} New games, {options.keys} arrow keys each after "
              f"{options.key_quiet_ms} ms without damage, {options.idle_ms} ms idle) of each of "
              f"{', '.join(programs)} in turn; one warm-up round first, not counted", flush=True)
        runner.alternate(scales[0], 1, session=False)
        for scale in scales:
            begun = time.monotonic()
            starts = runner.alternate(scale, options.startup_runs, session=False)
            sessions = runner.alternate(scale, options.sessions, session=True)
            results[scale] = summarise(starts, sessions)
            raw[scale] = {"startup_runs": starts, "sessions": sessions}
            print(f"  scale {scale} done in {time.monotonic() - begun:.0f} s", flush=True)
    finally:
        server.stop()
        shutil.rmtree(runner.runtime_dir, ignore_errors=True)

    print_tables(results, options.in_process)
    if options.json:
        with open(options.json, "w") as stream:
            json.dump({"figures": results, "runs": raw}, stream, indent=1)
        print(f"\n(all figures and runs also in {options.json})")


if __name__ == "__main__":
    main()
