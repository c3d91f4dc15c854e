# How the Windows game ends when its session goes away under Wine: the X server lost, its
# connection killed by another X client, and Windows's own end of session. Each must end the
# game, never leave it hanging; Windows's end of session is an orderly close. (A window that
# another X client destroys is not one Wine tells the program of: no message reaches it, so
# that case is not Windows's to handle.)
import subprocess
import sys
import unittest

import harness
from e2e_case import GameTestCase
from test_session_end import during_a_cascade, kill_the_game_client, kill_the_x_server, on_a_still_board


def end_the_windows_session(game):
    # What logging off does to every program: WM_QUERYENDSESSION, then WM_ENDSESSION.
    def end():
        return subprocess.run([game.launcher.program, "wineboot", "--end-session"], env=game.game_environment(),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    result = end()
    if result.returncode != 0 and "virtual_alloc_first_teb" in result.stderr:
        # Wine could not set the process up, before wineboot ran (seen in a CI run): Wine's own
        # failure, said and tried once more.
        print(f"Wine ended wineboot at its start: {result.stderr.strip()!r}; starting it once more",
              file=sys.stderr, flush=True)
        result = end()
    assert result.returncode == 0, f"wineboot --end-session failed: {result.stderr}"


MOMENTS = [("on a still board", on_a_still_board), ("during a cascade", during_a_cascade)]


class WineSessionEndTests(GameTestCase):
    def test_each_end_of_the_session_ends_the_game_and_windows_own_closes_it_with_status_0(self):
        # Where the X side goes, Wine's own way of going follows: the status is Wine's, but
        # the game must be gone, not hanging on a connection that is no more.
        ways = [("the X server killed", kill_the_x_server, False),
                ("the game killed from the X server by another client", kill_the_game_client, False),
                ("the end of the Windows session", end_the_windows_session, True)]
        for way, end, orderly in ways:
            for moment, prepare in MOMENTS:
                with self.subTest(f"{way} {moment}"), self.fresh_session() as game:
                    game.new_game()
                    prepare(game)
                    end(game)
                    if orderly:
                        self.assertEndsCleanly(game, timeout=harness.START_TIMEOUT)
                    else:
                        game.wait_exit(timeout=harness.START_TIMEOUT)


if __name__ == "__main__":
    unittest.main()
