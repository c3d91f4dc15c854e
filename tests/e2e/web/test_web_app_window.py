# The page in a real Chromium window on an X server of the test's own, typed at with real
# key presses (xdotool): in the installed app's window Ctrl+N is the game's and starts a
# game, and no browser window opens; in a tab the browser keeps Ctrl+N, as the page says.
import time
import unittest

import harness
from web_case import WebTestCase, page_folder
import web_rig


def chromium_windows(x_server):
    """The browser's windows on the X server: viewable top-level windows that are no popup."""
    return [window for window, override_redirect, _ in x_server.top_windows() if not override_redirect]


class AppWindowTests(WebTestCase):
    def x_server(self):
        # The Linux tests' private Xvfb, without a game in it.
        x_server = harness.Session(program=None)
        self.addCleanup(x_server.close)
        x_server.start_xvfb()
        return x_server

    def game_in(self, x_server, app, browser="chromium"):
        game = web_rig.WebGame(page_folder(), ratio=1, display=x_server.display_name, app=app,
                               browser=browser).start_for(self)
        deadline = time.monotonic() + harness.START_TIMEOUT
        while len(chromium_windows(x_server)) != 1:
            if time.monotonic() > deadline:
                raise AssertionError(f"expected one browser window, found {chromium_windows(x_server)}")
            time.sleep(0.05)
        window = chromium_windows(x_server)[0]
        x_server.focus(window)
        # A real click on the board gives the page the keys, also away from a tab's address bar.
        box = game.canvas_box()
        frame = game.evaluate("[(outerWidth - innerWidth) / 2, outerHeight - innerHeight]")
        x = int(frame[0] + box["x"] + box["width"] / 2)
        y = int(frame[1] + box["y"] + box["height"] / 2)
        x_server.xdotool("mousemove", "--window", str(window), str(x), str(y), "click", "1")
        return game, window

    def test_ctrl_n_in_the_app_window_starts_a_game_and_opens_no_browser_window(self):
        x_server = self.x_server()
        game, window = self.game_in(x_server, app=True)
        self.assertIsNone(game.rect("#tab-note"), "the app window shows the note meant for a tab")
        mark = game.drawn()
        x_server.xdotool("key", "ctrl+n")
        game.wait_idle(mark, at_least=1)
        board = game.board()
        self.assertSettledBoard(board, "after Ctrl+N typed in the app window")
        time.sleep(1)  # a window the browser opened would have shown by now
        self.assertEqual(chromium_windows(x_server), [window], "Ctrl+N opened another window")
        self.assertEqual(game.bridge.request("pageCount")["count"], 1, "Ctrl+N opened another page")
        # Ctrl+X reaches the game as well.
        x_server.xdotool("key", "ctrl+x")
        self.assertEndsCleanly(game)

    def test_in_a_tab_the_page_names_game_new_since_the_browser_keeps_ctrl_n(self):
        x_server = self.x_server()
        game, window = self.game_in(x_server, app=False)
        self.assertIsNotNone(game.rect("#tab-note"), "a tab shows no note on how to start a game")
        mark = game.drawn()
        x_server.xdotool("key", "--delay", "50", "alt+g", "n")
        game.wait_idle(mark, at_least=1)
        board = game.board()
        self.assertSettledBoard(board, "after Alt+G, N typed in a tab")
        # The browser takes Ctrl+N for a window of its own, which the count above would see;
        # the game sees only Ctrl, a key that resolves the still board once.
        x_server.xdotool("key", "ctrl+n")
        deadline = time.monotonic() + harness.START_TIMEOUT
        while len(chromium_windows(x_server)) < 2:
            if time.monotonic() > deadline:
                raise AssertionError("Ctrl+N in a tab opened no browser window: the page's note is wrong")
            time.sleep(0.05)
        game.wait_idle()
        self.assertEqual(harness.Board(game.stable_client()).colours, board.colours,
                         "Ctrl+N in a tab dealt a new game as well")


if __name__ == "__main__":
    unittest.main()
