# How the Windows game ends when its session goes away under Wine: the X server lost, its
# connection killed by another X client, and Windows's own end of session. Each must end the
# game, never leave it hanging; Windows's end of session is an orderly close. (A window that
# another X client destroys is not one Wine tells the program of: no message reaches it, so
# that case is not Windows's to handle.)
import subprocess
import unittest

import harness
from e2e_case import GameTestCase
from test_session_end import during_a_cascade, kill_the_game_client, kill_the_x_server, on_a_still_board


def end_the_windows_session(game):
    # What logging off does to every program: WM_QUERYENDSESSION, then WM_ENDSESSION.
    result = subprocess.run([game.launcher.program, "wineboot", "--end-session"], env=game.game_environment(),
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, f"wineboot --end-session failed: {result.stderr}"


MOMENTS = [("on a still board", on_a_still_board), ("during a cascade", during_a_cascade)]


class WineSessionEndTests(GameTestCase):
    def test_a_lost_x_server_ends_the_game(self):
        for moment, prepare in MOMENTS:
            with self.subTest(moment), self.fresh_session() as game:
                game.new_game()
                prepare(game)
                kill_the_x_server(game)
                # Wine's own way of going when its display goes: the status is Wine's, but
                # the game must be gone, not hanging on a connection that is no more.
                game.wait_exit(timeout=harness.START_TIMEOUT)

    def test_the_end_of_the_windows_session_closes_the_game_with_status_0(self):
        for moment, prepare in MOMENTS:
            with self.subTest(moment), self.fresh_session() as game:
                game.new_game()
                prepare(game)
                end_the_windows_session(game)
                self.assertEndsCleanly(game, timeout=harness.START_TIMEOUT)

    def test_the_game_killed_from_the_x_server_by_another_client_ends(self):
        for moment, prepare in MOMENTS:
            with self.subTest(moment), self.fresh_session() as game:
                game.new_game()
                prepare(game)
                kill_the_game_client(game)
                game.wait_exit(timeout=harness.START_TIMEOUT)


if __name__ == "__main__":
    unittest.main()
