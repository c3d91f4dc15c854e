# How the game ends when the X session goes away under it, and that it leaves no process behind.
import ctypes
import os
import shutil
import signal
import time
import unittest

import harness
from e2e_case import GameTestCase

_PR_SET_CHILD_SUBREAPER = 36
# Time for processes that are on their way out to finish going.
LEFTOVER_GRACE_SECONDS = 5


def after_info_box(game):
    game.dismiss(game.open_help(0))
    game.focus()


def on_a_still_board(game):
    pass


def during_a_cascade(game):
    # Every New game pauses 100 ms after its first drawing: the next step lands inside its cascade.
    mark = game.drawn()
    game.keys("ctrl+n")
    game.wait_idle(mark, at_least=1, quiet=0)


def with_a_help_box_open(game):
    game.open_help(0)
    game.focus()


def kill_the_x_server(game):
    game.kill_x_server()


def kill_the_game_client(game):
    # XKillClient: the server closes the game's connection, as an administrator's xkill does.
    game.xdotool("windowkill", str(game.window_id))


def destroy_the_window(game):
    # XDestroyWindow from another client.
    game.xdotool("windowclose", str(game.window_id))


class SessionEndTests(GameTestCase):
    def test_a_lost_x_connection_ends_the_game_with_status_1_and_one_line(self):
        ways = [("the X server killed", kill_the_x_server), ("the game's connection killed", kill_the_game_client)]
        moments = [("after Help > Info > OK", after_info_box), ("on a still board", on_a_still_board),
                   ("during a cascade", during_a_cascade)]
        for way, cut in ways:
            for moment, prepare in moments:
                with self.subTest(f"{way} {moment}"), self.fresh_session() as game:
                    game.new_game()
                    prepare(game)
                    cut(game)
                    status = game.wait_exit()
                    lines = game.printed_lines()
                    self.assertGreaterEqual(status, 0, f"the game was killed by signal {-status}; it said {lines}")
                    self.assertEqual(status, 1, f"exit status; the game said {lines}")
                    self.assertEqual(len(lines), 1, f"expected one line on standard error, got {lines}")
                    self.assertTrue(lines[0].startswith("glintorb: "), f"the line lacks the game's name: {lines}")

    def test_the_window_destroyed_by_another_client_ends_the_game_as_closing_does(self):
        moments = [("on a still board", on_a_still_board), ("during a cascade", during_a_cascade),
                   ("with a help box open", with_a_help_box_open)]
        for moment, prepare in moments:
            with self.subTest(moment), self.fresh_session() as game:
                game.new_game()
                prepare(game)
                destroy_the_window(game)
                self.assertEndsCleanly(game, timeout=harness.START_TIMEOUT)


def descendants(root, leave_out):
    """Pids of the living processes below `root`, without the subtrees of `leave_out`."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # gone meanwhile
        if fields[0] != "Z":
            parents[int(entry)] = int(fields[1])
    found, queue = [], [root]
    while queue:
        parent = queue.pop()
        for pid, ppid in parents.items():
            if ppid == parent and pid not in leave_out:
                found.append(pid)
                queue.append(pid)
    return found


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


class LeftoverTests(GameTestCase):
    def setUp(self):
        # Orphans of the game come to us instead of init, where we can find them.
        libc = ctypes.CDLL(None, use_errno=True)
        self.assertEqual(libc.prctl(_PR_SET_CHILD_SUBREAPER, 1), 0, "cannot become a child subreaper")
        self.addCleanup(libc.prctl, _PR_SET_CHILD_SUBREAPER, 0)

    def _reap(self, pids):
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass

    def test_no_process_outlives_a_game_started_without_a_session_bus(self):
        self.assertIsNotNone(shutil.which("dbus-launch"), "dbus-launch (Debian package dbus-x11) must be on PATH: "
                                                          "it is what a missing session bus makes libraries start")
        # The session's runtime directory is fresh and empty: no bus to be found there either.
        game = self.session(environment={"DBUS_SESSION_BUS_ADDRESS": None})
        game.new_game()
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)
        deadline = time.monotonic() + LEFTOVER_GRACE_SECONDS
        left = descendants(os.getpid(), leave_out={game.xvfb.pid})
        while left and time.monotonic() < deadline:
            time.sleep(0.1)
            left = descendants(os.getpid(), leave_out={game.xvfb.pid})
        self.addCleanup(self._reap, left)
        self.assertEqual([command_line(pid) for pid in left], [], "processes the game left behind")


if __name__ == "__main__":
    unittest.main()
