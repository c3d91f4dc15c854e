# Starting and ending the rigs' child processes: each goes with the test runner, and each is
# ended within a bound; and the context manager every rig's start and close use.
import ctypes
import os
import resource
import signal
import subprocess

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def child_setup():
    # If the test runner kills us (a ctest time-out), the X server and the game go too. A crash
    # leaves no core file in the build tree: the exit status tells of it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def wait_or_kill(process, timeout):
    """Waits up to `timeout` s for a child to end, then kills it. True when it ended by itself."""
    try:
        process.wait(timeout)
        return True
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return False


def terminate(process, timeout=10):
    """Asks a child to end, and kills it if it has not within `timeout` s. True when it ended as asked."""
    process.terminate()
    return wait_or_kill(process, timeout)



def thread_states(pid):
    """How many of a process's threads are in each state (R running, S sleeping, t stopped
    by a tracer...), with its tracer and where its first thread waits in the kernel."""
    states = {}
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/stat") as stat:
                state = stat.read().rsplit(")", 1)[1].split()[0]
            states[state] = states.get(state, 0) + 1
        with open(f"/proc/{pid}/status") as status:
            tracer = next((line.split()[1] for line in status if line.startswith("TracerPid:")), "?")
        with open(f"/proc/{pid}/wchan") as wchan:
            waits = wchan.read().strip() or "-"
    except OSError as problem:
        return f"process {pid}: {problem}"
    counts = " ".join(f"{state}x{count}" for state, count in sorted(states.items()))
    return f"process {pid}: threads {counts}, tracer {tracer}, first thread waiting in {waits}"



class Started:
    """A context manager over start() and close(): whatever start() began, close() ends,
    also when start() fails half-way."""

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start_for(self, test):
        """Starts; ends when the unittest case `test` does, pass or fail. Returns itself."""
        self.__enter__()
        test.addCleanup(self.close)
        return self
