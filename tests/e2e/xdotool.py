# xdotool run against one X display, for every rig that types or clicks through X.
import subprocess


def run(environment, *args, check=True):
    """Runs xdotool with these arguments under the environment given (its DISPLAY chooses the
    server); returns what it printed, and fails the test when it fails unless check is False."""
    result = subprocess.run(["xdotool", *args], env=environment, capture_output=True, text=True, timeout=120)
    if check and result.returncode != 0:
        raise AssertionError(f"xdotool {' '.join(args[:6])} failed: {result.stderr}")
    return result.stdout
