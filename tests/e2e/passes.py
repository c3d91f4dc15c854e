# The game's cascade passes, counted from outside: each pass ends in a 100 ms sleep, which
# strace records with its start time; and what the pictures of a cascade must show of them.
import os
import re
import subprocess
import threading
import time

ATTACH_TIMEOUT = 60

# The game's sleep on Linux, and Wine's: Sleep(100) is a pselect6 of no descriptors for what
# is left of the 100 ms once it has yielded the processor, which on a busy machine can be far
# less than 100 ms; a signal cuts it short, and a new call waits for the rest. Nothing else
# in the game waits so.
PASS_SLEEP = re.compile(r"^\d+\s+(\d+\.\d+) (?:clock_)?nanosleep\(.*tv_sec=0, tv_nsec=100000000\}")
WINE_PASS_SLEEP = re.compile(
    r"^\d+\s+(\d+\.\d+) pselect6\(0, NULL, NULL, NULL, \{tv_sec=0, tv_nsec=(\d+)\}")


class AttachedCounter:
    """strace attached to a running game (every thread of it) for as long as this lives, its
    passes counted by a PassCounter in `passes`. Wine's game sleeps in Wine's way."""

    def __init__(self, pid, trace, wine=False):
        calls = "pselect6" if wine else "clock_nanosleep,nanosleep"
        self.strace = subprocess.Popen(["strace", "-f", "-qq", "-ttt", "-e", f"trace={calls}", "-e", "signal=none",
                                        "-o", trace, "-p", str(pid)],
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.passes = PassCounter(trace, WINE_PASS_SLEEP if wine else PASS_SLEEP)
        deadline = time.monotonic() + ATTACH_TIMEOUT
        while not self._traced(pid):
            if self.strace.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise AssertionError("strace could not attach to the game")
            time.sleep(0.01)

    @staticmethod
    def _traced(pid):
        with open(f"/proc/{pid}/status") as status:
            return any(line.startswith("TracerPid:") and line.split()[1] != "0" for line in status)

    def close(self):
        if self.strace.poll() is None:
            self.strace.terminate()  # detaches from the game, which runs on
        self.strace.wait()
        self.passes.stop()


def new_game_passes_that_change(made):
    """Of a new game's passes, those that change the picture: each moves a bubble but the
    last, which finds the board still; a deal without lines is that one pass, showing it."""
    return max(made - 1, 1)


def picture_changes(before, pictures):
    """How many times the pictures change, starting from `before`."""
    changes, previous = 0, before
    for picture in pictures:
        if picture != previous:
            changes += 1
            previous = picture
    return changes


class PassCounter:
    """The start times (seconds since the epoch) of the game's 100 ms sleeps, one per cascade
    pass, read as strace writes them; `sleep` matches a sleep's line, its time as group 1 and,
    where a sleep may be made of several calls, the call's length in nanoseconds as group 2:
    a call starting before the one before it was due to end goes on with the same sleep."""

    def __init__(self, path, sleep=PASS_SLEEP):
        self.path = path
        self.sleep = sleep
        self.lock = threading.Lock()
        self.starts = []
        self.due = None  # when the sleep last started is due to end
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._follow, daemon=True)
        self.thread.start()

    def _follow(self):
        while not os.path.exists(self.path):
            if self.stopping.wait(0.01):
                return
        with open(self.path, errors="replace") as trace:
            pending = ""
            while True:
                chunk = trace.readline()
                if not chunk:
                    if self.stopping.is_set():
                        return
                    time.sleep(0.005)
                    continue
                pending += chunk
                if not pending.endswith("\n"):
                    continue
                match = self.sleep.match(pending)
                pending = ""
                if match:
                    start = float(match.group(1))
                    if self.sleep.groups >= 2:
                        if self.due is not None and start < self.due:
                            continue
                        self.due = start + int(match.group(2)) / 1e9
                    with self.lock:
                        self.starts.append(start)

    def count(self):
        with self.lock:
            return len(self.starts)

    def since(self, mark):
        with self.lock:
            return list(self.starts[mark:])

    def last(self):
        with self.lock:
            return self.starts[-1] if self.starts else None

    def stop(self):
        self.stopping.set()
        self.thread.join(5)
