# Faults from outside and hostile start-up environments: the X server lost with keys still
# queued or windows being made, and the game started with descriptors closed, too few of
# them, a session bus that never answers, or a scale that is no scale. Each either plays as
# usual or ends with status 1 and one line that says why.
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

import harness
from passes import AttachedCounter
from e2e_case import GameTestCase
from silent_socket import SilentSocket

# Each queued turn key costs the game at least one 100 ms pass.
QUEUED_TURNS = 300
# The start of one of those passes, as strace -ttt writes it (with -f, after the thread's id).
PASS_SLEEP = re.compile(r"^(?:\d+\s+)?(\d+\.\d+) (?:clock_)?nanosleep\(.*tv_sec=0, tv_nsec=100000000\}")
# Display losses per moment that windows or buffers are being made.
LOSSES_PER_MOMENT = 6
# The game needs this many descriptors (see platform/qt/DescriptorLimit.cpp).
FEWEST_DESCRIPTORS = 32


def start_script(directory, program, before="", redirections=""):
    """A shell script that runs `before`, then becomes the game (same process, so the rig finds
    its window by its id) with `redirections` applied, as a player's shell would."""
    path = os.path.join(directory, "start-game")
    with open(path, "w") as script:
        script.write(f"#!/bin/sh\n{before}\nexec {shlex.quote(program)} {redirections}\n")
    os.chmod(path, 0o755)
    return path


class FaultCase(GameTestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="glintorb-faults-")
        self.addCleanup(shutil.rmtree, self.workdir, True)

    def failed_start(self, program=None, **options):
        """Starts a session whose game must end before its window is painted; returns the
        game's exit status and the lines it printed."""
        session = harness.Session(program or self.program, **options)
        self.addCleanup(session.close)
        try:
            session.start()
        except harness.GameExited:
            return session.game.returncode, session.printed_lines()
        self.fail("the game started and showed its window")

    def assertOneLineAndStatus1(self, status, lines, named=()):
        self.assertGreaterEqual(status, 0, f"the game was killed by signal {-status}; it said {lines}")
        self.assertEqual(status, 1, f"exit status; the game said {lines}")
        self.assertEqual(len(lines), 1, f"expected one line on standard error, got {lines}")
        self.assertTrue(lines[0].startswith("glintorb: "), f"the line lacks the game's name: {lines}")
        for word in named:
            self.assertIn(word, lines[0], "the line should name what is wrong")

    def plays_and_exits(self, game):
        game.new_game()
        game.keys("ctrl+x")
        self.assertEqual(game.wait_exit(), 0, f"exit status; the game said {game.said()!r}")


class LostDisplayTests(FaultCase):
    def cut_with_turns_queued(self, cut):
        """Queues QUEUED_TURNS turn keys behind a new game's cascade, calls `cut` once passes are
        under way, and waits for the game to end. Returns its status, its lines, and how many
        passes it began before and after the cut."""
        if shutil.which("strace") is None:
            self.skipTest("strace not found: install the Debian package strace")
        game = self.session()
        game.new_game()
        trace = AttachedCounter(game.game.pid, os.path.join(self.workdir, "passes.strace"))
        self.addCleanup(trace.close)
        # Typed during a new game's cascade, the turns wait in one batch that Qt's X client has
        # read already, and delivers whole.
        game.keys("ctrl+n", *["y"] * QUEUED_TURNS, delay=0)
        deadline = time.monotonic() + harness.IDLE_TIMEOUT
        while trace.passes.count() < 3:
            self.assertLess(time.monotonic(), deadline, "the queued keys made no passes")
            time.sleep(0.02)
        cut_at = time.time()
        cut(game)
        status = game.wait_exit(harness.IDLE_TIMEOUT)
        lines = game.printed_lines()
        trace.close()
        starts = trace.passes.since(0)
        after = [start for start in starts if start > cut_at]
        print(f"\n{len(starts) - len(after)} passes before the cut, {len(after)} after it, for {QUEUED_TURNS} queued turns")
        return status, lines, len(starts) - len(after), len(after)

    def test_the_game_ends_within_a_pass_of_losing_the_x_server_however_many_keys_are_queued(self):
        status, lines, before, after = self.cut_with_turns_queued(lambda game: game.kill_x_server())
        self.assertOneLineAndStatus1(status, lines)
        self.assertLess(before + after, QUEUED_TURNS, "the game handled every queued key before it ended")
        # The pass under way when the server went, and at most one more to notice it.
        self.assertLessEqual(after, 2, "passes the game began after its X server was gone")

    def test_the_game_ends_within_a_pass_of_its_window_destroyed_however_many_keys_are_queued(self):
        # XDestroyWindow from another client, as `xdotool windowclose` does: the game ends as
        # closing it does.
        status, lines, before, after = self.cut_with_turns_queued(
            lambda game: game.xdotool("windowclose", str(game.window_id)))
        self.assertEqual(status, 0, f"exit status; the game said {lines}")
        self.assertEqual(lines, [], "the game printed something on its standard error")
        self.assertLessEqual(after, 2, "passes the game began after its window was destroyed")

    def test_nothing_but_the_games_line_is_printed_when_windows_are_made_after_the_break(self):
        def menu(game):
            game.keys("alt+g")

        def help_box(game):
            item, picture, entries = game.open_menu(1)
            game.click(item, picture.width // 2, sum(entries[0]) // 2)

        def cascade(game):
            game.keys("ctrl+n")

        moments = [("a menu asked for", menu), ("a help box asked for", help_box),
                   ("a new game asked for", cascade)]
        for moment, ask in moments:
            with self.subTest(moment):
                outcomes = []
                for loss in range(LOSSES_PER_MOMENT):
                    with self.fresh_session() as game:
                        game.new_game()
                        ask(game)
                        # From at once to well into the making of it.
                        time.sleep(0.01 * loss)
                        game.kill_x_server()
                        status = game.wait_exit(harness.IDLE_TIMEOUT)
                        lines = game.printed_lines()
                        if status != 1 or len(lines) != 1:
                            outcomes.append(f"after {10 * loss} ms: status {status}, {lines}")
                self.assertEqual(outcomes, [], f"losses that did not end in status 1 and one line")


class StartupEnvironmentTests(FaultCase):
    def test_closed_standard_descriptors_neither_hang_nor_break_the_game(self):
        cases = [
            # what, the shell's redirections, environment changes
            ("standard error closed, no runtime directory", "2>&-", {"XDG_RUNTIME_DIR": None}),
            ("all three closed, no runtime directory", "0<&- 1>&- 2>&-", {"XDG_RUNTIME_DIR": None}),
            ("standard input closed", "0<&-", {}),
        ]
        for what, redirections, changes in cases:
            with self.subTest(what):
                program = start_script(self.workdir, self.program, redirections=redirections)
                with harness.Session(program, environment=changes) as game:
                    self.plays_and_exits(game)

    def test_a_session_bus_that_never_answers_does_not_hold_the_window_back(self):
        runtime = os.path.join(self.workdir, "runtime")
        os.mkdir(runtime, 0o700)
        cases = [
            # what, where the socket listens, environment changes
            ("named by its address", os.path.join(self.workdir, "bus-by-address"),
             {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.workdir}/bus-by-address"}),
            ("an abstract socket", f"\0glintorb-silent-bus-{os.getpid()}",
             {"DBUS_SESSION_BUS_ADDRESS": f"unix:abstract=glintorb-silent-bus-{os.getpid()},guid=0123"}),
            ("found in the runtime directory", os.path.join(runtime, "bus"),
             {"DBUS_SESSION_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": runtime}),
        ]
        for what, address, changes in cases:
            with self.subTest(what):
                bus = SilentSocket(address)
                self.addCleanup(bus.close)
                started = time.monotonic()
                with self.fresh_session(environment=changes) as game:
                    print(f"\n{what}: the window was painted {time.monotonic() - started:.2f} s after the X server "
                          "was started")
                    self.plays_and_exits(game)
                    lines = game.printed_lines()
                    self.assertEqual(len(lines), 1, f"expected one line on standard error, got {lines}")
                    self.assertTrue(lines[0].startswith("glintorb: "), f"the line lacks the game's name: {lines}")
                    self.assertIn("accessibility", lines[0], "the line should say what the game does without")
                bus.close()

    def test_a_wayland_compositor_that_is_silent_or_gone_leaves_the_game_to_x11_with_one_line(self):
        runtime = os.path.join(self.workdir, "runtime")
        os.mkdir(runtime, 0o700)
        silent = os.path.join(self.workdir, "wayland-silent")
        compositor = SilentSocket(silent)
        self.addCleanup(compositor.close)
        cases = [
            # what, WAYLAND_DISPLAY, the socket as the line names it
            ("a socket that takes the connection and never answers", silent, silent),
            ("a socket that is not there", "wayland-gone", os.path.join(runtime, "wayland-gone")),
        ]
        for what, name, socket_path in cases:
            with self.subTest(what):
                changes = {"WAYLAND_DISPLAY": name, "XDG_RUNTIME_DIR": runtime, "QT_QPA_PLATFORM": None}
                with self.fresh_session(environment=changes) as game:
                    self.plays_and_exits(game)
                    lines = game.printed_lines()
                    self.assertEqual(len(lines), 1, f"expected one line on standard error, got {lines}")
                    self.assertTrue(lines[0].startswith("glintorb: "), f"the line lacks the game's name: {lines}")
                    for named in (socket_path, "X11"):
                        self.assertIn(named, lines[0], "the line should name the socket and what the game does")

    def test_without_a_runtime_directory_the_game_prints_nothing(self):
        game = self.session(environment={"XDG_RUNTIME_DIR": None})
        game.new_game()
        box = game.open_help(1)
        game.dismiss(box)
        game.focus()
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)

    def test_a_session_bus_that_answers_is_used_without_a_word(self):
        daemon = shutil.which("dbus-daemon")
        if daemon is None:
            self.skipTest("dbus-daemon not found: install the Debian package dbus")
        bus = subprocess.Popen([daemon, "--session", "--nofork", "--print-address=1",
                                f"--address=unix:path={self.workdir}/bus"],
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(bus.stdout.close)
        self.addCleanup(bus.wait)
        self.addCleanup(bus.kill)
        address = bus.stdout.readline().strip()
        self.assertTrue(address.startswith("unix:"), f"dbus-daemon gave no address: {address!r}")
        game = self.session(environment={"DBUS_SESSION_BUS_ADDRESS": address})
        game.new_game()
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)

    def test_too_few_file_descriptors_end_the_game_with_a_line_that_names_the_limit(self):
        for limit in (4, 5, 6, 7, FEWEST_DESCRIPTORS - 1):
            with self.subTest(f"ulimit -n {limit}"):
                program = start_script(self.workdir, self.program, before=f"ulimit -n {limit}")
                status, lines = self.failed_start(program)
                self.assertOneLineAndStatus1(status, lines, named=("ulimit -n", f" {limit},"))

    def test_the_fewest_file_descriptors_the_game_asks_for_are_enough_for_a_whole_session(self):
        program = start_script(self.workdir, self.program, before=f"ulimit -n {FEWEST_DESCRIPTORS}")
        game = harness.Session(program).start_for(self)
        game.new_game()
        box = game.open_help(1)
        game.focus()
        game.new_game()
        game.dismiss(box)
        game.focus()
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)

    def test_a_scale_that_is_no_scale_or_hides_the_game_ends_with_a_line_naming_it(self):
        # On a 1024 x 768 screen the window, 156 x 180 or so, is taller than the screen at 5;
        # the board, 156 across, is less than 50 pixels across below 0.32.
        scale = "QT_SCALE_FACTOR"
        screens = "QT_SCREEN_SCALE_FACTORS"
        cases = [({scale: value}, (scale,)) for value in ("0", "nan", "-1", "inf", "abc", "1e308", "1000", "5",
                                                          "1e-10", "0.01", "0.3")]
        cases += [
            # the variables, those the line must name
            ({screens: "9"}, (screens,)),
            ({screens: "0.01"}, (screens,)),
            ({scale: "2", screens: "9"}, (screens,)),
            ({scale: "0.01", screens: "2"}, (scale,)),
            ({scale: "2", screens: "3"}, (scale, screens)),
        ]
        for variables, blamed in cases:
            setting = " ".join(f"{name}={value}" for name, value in variables.items())
            with self.subTest(setting):
                status, lines = self.failed_start(environment=variables)
                self.assertOneLineAndStatus1(status, lines, named=[f"{name}={variables[name]}" for name in blamed])
                for name in set(variables) - set(blamed):
                    self.assertNotIn(name, lines[0], "the line blames a variable that alone would do no harm")

    def test_the_largest_whole_scale_that_fits_the_screen_still_plays(self):
        game = self.session(scale=4)
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)


if __name__ == "__main__":
    unittest.main()
