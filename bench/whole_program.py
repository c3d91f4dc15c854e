#!/usr/bin/env python3
"""Whole-program figures of the game beside the floor program, under one Xvfb.

Start-up (exec to the first painted frame), peak resident memory, CPU time while idle
after New game, and the cascade's pass period from the game's own trace lines. Every
figure printed here was measured in this run; nothing is compared against a constant.

    whole_program.py --game build/glintorb --floor build/bench/glintorb_floor
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

TRACE = "glintorb-trace "
PASS_MS = 100.0


def fail(message):
    print("whole_program: " + message, file=sys.stderr)
    sys.exit(1)


class Xvfb:
    """A private X server; -displayfd lets it pick a free display number itself."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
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


class Child:
    """One run of a program: spawned with the launcher's clock read right before the
    spawn, its standard error read line by line with the time each line arrived."""

    def __init__(self, program, env):
        read_end, write_end = os.pipe()
        actions = [
            (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
            (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
            (os.POSIX_SPAWN_DUP2, write_end, 2),
            (os.POSIX_SPAWN_CLOSE, read_end),
        ]
        self.spawn_ns = time.monotonic_ns()
        # glibc's posix_spawn returns once the child has exec'd (vfork semantics), so
        # the gap to the next reading bounds the launcher's own share of start-up.
        self.pid = os.posix_spawn(program, [program], env, file_actions=actions)
        self.spawned_ns = time.monotonic_ns()
        os.close(write_end)
        self.lines = []  # (event, trace ns, arrival ns)
        self.other = []
        self.changed = threading.Condition()
        self.rusage = None
        self.status = None
        self.reader = threading.Thread(target=self._read, args=(read_end,), daemon=True)
        self.reader.start()

    def _read(self, fd):
        with os.fdopen(fd, "r", errors="replace") as stream:
            for line in stream:
                arrived = time.monotonic_ns()
                with self.changed:
                    if line.startswith(TRACE):
                        parts = line.split()
                        if len(parts) == 3 and parts[2].isdigit():
                            self.lines.append((parts[1], int(parts[2]), arrived))
                    else:
                        self.other.append(line.rstrip("\n"))
                    self.changed.notify_all()

    def events(self, name):
        with self.changed:
            return [line for line in self.lines if line[0] == name]

    def wait_for(self, name, count=1, timeout=20.0):
        deadline = time.monotonic() + timeout
        with self.changed:
            while sum(1 for line in self.lines if line[0] == name) < count:
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self.changed.wait(left)
        return True

    def wait_quiet(self, quiet_s, timeout=60.0):
        """Waits until no trace line has come for quiet_s seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.changed:
                last = self.lines[-1][2] if self.lines else self.spawn_ns
            idle = (time.monotonic_ns() - last) / 1e9
            if idle >= quiet_s:
                return True
            time.sleep(quiet_s - idle + 0.01)
        return False

    def stop(self, grace_s=0.0):
        """Waits up to grace_s for the program to end by itself, then ends it; collects
        its resource use from the kernel. True when it ended by itself with status 0."""
        deadline = time.monotonic() + grace_s
        while True:
            pid, status, rusage = os.wait4(self.pid, os.WNOHANG)
            if pid or time.monotonic() >= deadline:
                break
            time.sleep(0.02)
        clean = bool(pid) and os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0
        if not pid:
            os.kill(self.pid, signal.SIGTERM)
            _, status, rusage = os.wait4(self.pid, 0)
        self.status, self.rusage = status, rusage
        self.reader.join(5)
        return clean


def proc_cpu(pid):
    """CPU used so far: utime + stime in clock ticks, and the scheduler's nanoseconds and
    context switches summed over every thread."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime: fields 14 and 15
    run_ns = 0
    switches = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                run_ns += int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return ticks, run_ns, switches


def proc_memory(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                values[key] = int(rest.split()[0])
    return values


class Driver:
    def __init__(self, game, floor, server, runs):
        self.programs = {"game": game, "floor": floor}
        self.display = server.display
        self.server_pid = server.process.pid
        self.runs = runs
        self.runtime_dir = tempfile.mkdtemp(prefix="glintorb-bench-")
        os.chmod(self.runtime_dir, 0o700)

    def env(self, frames):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("QT_", "GLINTORB_")) and key != "WAYLAND_DISPLAY"}
        env.update(DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime_dir, QT_QPA_PLATFORM="xcb")
        env["GLINTORB_TRACE_FRAMES" if frames else "GLINTORB_TRACE_PAINT"] = "1"
        return env

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=self.display),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=20)
        if result.returncode != 0:
            fail("xdotool " + " ".join(arguments) + ": " + result.stderr.strip())
        return result.stdout

    def focus(self, child):
        windows = self.xdotool("search", "--sync", "--onlyvisible", "--pid", str(child.pid)).split()
        window = windows[0]
        self.xdotool("windowfocus", "--sync", window)
        return window

    def start(self, name, frames):
        child = Child(self.programs[name], self.env(frames))
        if not child.wait_for("first-paint"):
            child.stop()
            fail(f"{name}: no first-paint trace line; stderr: {child.other[-5:]}")
        return child

    def startup(self):
        """Alternating runs; the first of each is a warm-up and is not counted."""
        samples = {"game": [], "floor": []}
        overhead = []
        rss = {"game": [], "floor": []}
        for run in range(self.runs + 1):
            for name in ("game", "floor"):
                child = self.start(name, frames=False)
                paint_ns = child.events("first-paint")[0][1]
                time.sleep(0.5)  # let whatever follows the first frame settle
                peak = proc_memory(child.pid)["VmHWM"]
                child.stop()
                if run == 0:
                    continue
                samples[name].append((paint_ns - child.spawn_ns) / 1e6)
                overhead.append((child.spawned_ns - child.spawn_ns) / 1e6)
                rss[name].append(max(peak, child.rusage.ru_maxrss))
        return samples, overhead, rss

    def session(self, name, new_games):
        """New game, 10 s of idling, then more New games for the cascade's pass period.
        The floor gets the same keys (its New does nothing)."""
        child = self.start(name, frames=True)
        self.focus(child)
        self.xdotool("key", "ctrl+n")
        if name == "game" and not child.wait_for("window-update", 1, 10):
            fail("game: Ctrl+N started no cascade")
        child.wait_quiet(1.0)
        quiet_lines = len(child.lines)
        before = proc_cpu(child.pid)
        t0 = time.monotonic_ns()
        time.sleep(10)
        after = proc_cpu(child.pid)
        t1 = time.monotonic_ns()
        idle_lines = len(child.lines) - quiet_lines
        idle = {
            "seconds": (t1 - t0) / 1e9,
            "ticks_ms": (after[0] - before[0]) * 1000.0 / os.sysconf("SC_CLK_TCK"),
            "sched_ms": (after[1] - before[1]) / 1e6,
            "switches": after[2] - before[2],
            "trace_lines": idle_lines,
        }
        cascades = []
        work = None
        if name == "game":
            cascades.append(self._updates_between(child, 0, quiet_lines))
            # CPU of the game and of the X server over the further cascades: what a pass
            # costs on top of its pause, on either side of the connection.
            game_before, server_before = proc_cpu(child.pid), proc_cpu(self.server_pid)
            first_cascade = len(cascades)
            for _ in range(new_games):
                first = len(child.lines)
                updates = len(child.events("window-update"))
                self.xdotool("key", "ctrl+n")
                if not child.wait_for("window-update", updates + 1, 10):
                    fail("game: Ctrl+N started no cascade")
                child.wait_quiet(1.0)
                cascades.append(self._updates_between(child, first, len(child.lines)))
            game_after, server_after = proc_cpu(child.pid), proc_cpu(self.server_pid)
            passes = sum(len(updates) for updates in cascades[first_cascade:])
            work = {
                "passes": passes,
                "game_cpu_ms_per_pass": (game_after[1] - game_before[1]) / 1e6 / max(passes, 1),
                "server_cpu_ms_per_pass": (server_after[1] - server_before[1]) / 1e6 / max(passes, 1),
            }
        memory = proc_memory(child.pid)
        # Game > Exit, the way a player leaves; both programs must end by themselves.
        self.xdotool("key", "ctrl+x")
        memory["clean_exit"] = child.stop(grace_s=5.0)
        return idle, cascades, work, memory, max(memory["VmHWM"], child.rusage.ru_maxrss)

    @staticmethod
    def _updates_between(child, first, last):
        with child.changed:
            return [line[1] for line in child.lines[first:last] if line[0] == "window-update"]


def describe(values):
    return {
        "n": len(values),
        "mean": statistics.fmean(values),
        "median": statistics.median(values),
        "min": min(values),
        "max": max(values),
        "stdev": statistics.stdev(values) if len(values) > 1 else 0.0,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--runs", type=int, default=15, help="start-up runs of each (at least 10)")
    parser.add_argument("--new-games", type=int, default=12, help="extra New games for the pass period")
    parser.add_argument("--json", help="also write every figure to this file")
    options = parser.parse_args()
    if options.runs < 10:
        fail("--runs must be at least 10")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            fail(tool + " is not installed")
    game, floor = os.path.abspath(options.game), os.path.abspath(options.floor)

    server = Xvfb()
    driver = Driver(game, floor, server, options.runs)
    try:
        print(f"Xvfb on {server.display}; {options.runs} start-up runs each, game and floor alternating "
              "(one warm-up run each not counted)")
        starts, overhead, start_rss = driver.startup()
        game_idle, cascades, work, game_memory, game_session_rss = driver.session("game", options.new_games)
        floor_idle, _, _, floor_memory, floor_session_rss = driver.session("floor", 0)
    finally:
        server.stop()
        shutil.rmtree(driver.runtime_dir, ignore_errors=True)

    figures = {}
    game_start, floor_start = describe(starts["game"]), describe(starts["floor"])
    figures["startup_ms"] = {"game": game_start, "floor": floor_start,
                             "ratio_of_medians": game_start["median"] / floor_start["median"],
                             "spawn_overhead_ms": describe(overhead)}
    print("\n== Start-up: exec to first painted frame (ms)")
    for name, d in (("game", game_start), ("floor", floor_start)):
        print(f"  {name:5}  median {d['median']:8.2f}  mean {d['mean']:8.2f}  min {d['min']:8.2f}  "
              f"max {d['max']:8.2f}  (n={d['n']})")
    print(f"  ratio game/floor (medians) {figures['startup_ms']['ratio_of_medians']:.3f}")
    o = figures["startup_ms"]["spawn_overhead_ms"]
    print(f"  launcher overhead (posix_spawn call, includes the exec): median {o['median']:.3f} ms, "
          f"max {o['max']:.3f} ms; it is inside both figures")

    game_rss, floor_rss = describe(start_rss["game"]), describe(start_rss["floor"])
    figures["peak_rss_kb"] = {
        "startup": {"game": game_rss, "floor": floor_rss,
                    "difference_of_medians": game_rss["median"] - floor_rss["median"]},
        "session": {"game": game_session_rss, "floor": floor_session_rss,
                    "difference": game_session_rss - floor_session_rss},
        "session_status": {"game": game_memory, "floor": floor_memory},
    }
    print("\n== Peak resident memory (KiB; the larger of VmHWM just before the end and ru_maxrss)")
    print(f"  start-up runs: game median {game_rss['median']:.0f} (min {game_rss['min']}, max {game_rss['max']}), "
          f"floor median {floor_rss['median']:.0f} (min {floor_rss['min']}, max {floor_rss['max']}), "
          f"difference {game_rss['median'] - floor_rss['median']:+.0f} KiB")
    print(f"  whole session (start, {options.new_games + 1} New games, 10 s idle): game {game_session_rss}, "
          f"floor {floor_session_rss}, difference {game_session_rss - floor_session_rss:+d} KiB")
    print(f"  at the end of the session (VmRSS): game {game_memory.get('VmRSS')}, floor {floor_memory.get('VmRSS')}")
    print(f"  Game > Exit (Ctrl+X) ended the program with status 0: game {game_memory['clean_exit']}, "
          f"floor {floor_memory['clean_exit']}")

    figures["idle"] = {"game": game_idle, "floor": floor_idle}
    print("\n== CPU while idle for 10 s after New game (cascade finished)")
    for name, d in (("game", game_idle), ("floor", floor_idle)):
        print(f"  {name:5}  utime+stime {d['ticks_ms']:.0f} ms  scheduler run time {d['sched_ms']:.3f} ms  "
              f"context switches {d['switches']}  trace lines {d['trace_lines']}  over {d['seconds']:.2f} s")

    gaps = []
    for updates in cascades:
        gaps += [(b - a) / 1e6 for a, b in zip(updates, updates[1:])]
    if not gaps:
        fail("no pass period measured")
    period = describe(gaps)
    figures["pass_period_ms"] = dict(period, cascades=len(cascades),
                                     passes_per_cascade=[len(u) for u in cascades])
    print(f"\n== Cascade pass period: window update to window update within a cascade (ms), "
          f"{len(cascades)} New-game cascades, {period['n']} intervals")
    print(f"  mean {period['mean']:.3f} (100 ms + {period['mean'] - PASS_MS:.3f})  "
          f"median {period['median']:.3f} (100 ms + {period['median'] - PASS_MS:.3f})  "
          f"max {period['max']:.3f} (100 ms + {period['max'] - PASS_MS:.3f})  min {period['min']:.3f}  "
          f"stdev {period['stdev']:.3f}")
    print(f"  passes per cascade: {[len(u) for u in cascades]}")
    figures["pass_work"] = work
    print(f"  work per pass (CPU, over the last {options.new_games} cascades, {work['passes']} passes): "
          f"game {work['game_cpu_ms_per_pass']:.3f} ms, X server {work['server_cpu_ms_per_pass']:.3f} ms")

    if options.json:
        with open(options.json, "w") as f:
            json.dump(figures, f, indent=2)
        print(f"\n(all figures also in {options.json})")


if __name__ == "__main__":
    main()
