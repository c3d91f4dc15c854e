# Starting where the game cannot show its window: one clear line on standard error, exit status 1.
import os
import resource
import shutil
import subprocess
import tempfile
import unittest

from e2e_case import GameTestCase
from silent_socket import SilentSocket

# Nothing should take long here; a hang is a failure of its own.
RUN_TIMEOUT = 60


def unused_display():
    """A display name no X server answers: no socket and no lock file for its number."""
    for number in range(57, 1000):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise AssertionError("every display number from 57 on is taken")


class StartupFailureTests(GameTestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="glintorb-startup-")
        self.addCleanup(shutil.rmtree, self.workdir, True)
        runtime = os.path.join(self.workdir, "runtime")
        os.mkdir(runtime, 0o700)
        # A desktop session's usual runtime directory, and no way to any display.
        self.environment = {name: value for name, value in os.environ.items()
                            if not name.startswith("QT_") and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.environment["XDG_RUNTIME_DIR"] = runtime

    def run_game(self, changes=None, before_start=lambda: None, **options):
        env = dict(self.environment, **(changes or {}))

        def child_setup():
            # A crash leaves no core file behind: the exit status tells of it.
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            before_start()

        try:
            return subprocess.run([self.program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  timeout=RUN_TIMEOUT, preexec_fn=child_setup, **options)
        except subprocess.TimeoutExpired:
            self.fail(f"the game was still running after {RUN_TIMEOUT} s")

    def assertFailsWithExitStatus1(self, status, said=""):
        self.assertGreaterEqual(status, 0, f"the game was killed by signal {-status}; it said {said!r}")
        self.assertEqual(status, 1, f"exit status; the game said {said!r}")

    def test_each_start_up_failure_prints_one_line_that_says_what_is_wrong(self):
        dead = unused_display()
        no_framebuffer = os.path.join(self.workdir, "no-framebuffer")
        silent_compositor = os.path.join(self.workdir, "wayland-silent")
        compositor = SilentSocket(silent_compositor)
        self.addCleanup(compositor.close)
        cases = [
            # what, environment changes, text the line must contain
            ("no display at all", {}, None),
            ("a display with no server behind it", {"DISPLAY": dead}, dead),
            ("a display name that means nothing", {"DISPLAY": "garbage:display:name"}, None),
            ("an unknown platform", {"QT_QPA_PLATFORM": "nonesuch"}, "nonesuch"),
            ("the framebuffer platform with no framebuffer", {"QT_QPA_PLATFORM": f"linuxfb:fb={no_framebuffer}"},
             None),
            ("a Wayland compositor that never answers, and no X server",
             {"WAYLAND_DISPLAY": silent_compositor}, silent_compositor),
            ("a Wayland compositor that never answers, asked for by name",
             {"WAYLAND_DISPLAY": silent_compositor, "QT_QPA_PLATFORM": "wayland"}, silent_compositor),
        ]
        for what, changes, named in cases:
            with self.subTest(what):
                result = self.run_game(changes, stderr=subprocess.PIPE)
                said = result.stderr.decode(errors="replace")
                self.assertFailsWithExitStatus1(result.returncode, said)
                lines = said.splitlines()
                self.assertEqual(len(lines), 1, f"expected one line on standard error, got {lines}")
                self.assertTrue(lines[0].startswith("glintorb: "), f"the line lacks the game's name: {lines[0]!r}")
                self.assertNotIn("reinstall", lines[0].lower(), "reinstalling does not bring a display")
                if named:
                    self.assertIn(named, lines[0], "the line should name what it could not use")

    def test_with_nowhere_to_write_the_line_the_game_still_exits_with_status_1(self):
        def closed_standard_error():
            os.close(2)

        def reader_gone():
            read_end, write_end = os.pipe()
            os.close(read_end)
            self.addCleanup(os.close, write_end)
            return write_end

        cases = [
            ("standard error closed", dict(stderr=None, before_start=closed_standard_error)),
            ("standard error a pipe nobody reads any more", dict(stderr=reader_gone())),
        ]
        for what, options in cases:
            with self.subTest(what):
                self.assertFailsWithExitStatus1(self.run_game(**options).returncode)


if __name__ == "__main__":
    unittest.main()
