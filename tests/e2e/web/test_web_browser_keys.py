# The browser keeps its own keys while a game is on: zoom, the address bar, the focus moving
# on, all typed with real key presses (xdotool) at a headed Chromium tab under Xvfb. Every key
# still reaches the game, and a click on the board gives the keys back to it.
import shutil
import time

import grid
import harness
import test_web_app_window
from web_case import WebTestCase

# Records, in the page, each key the game is given and, once every handler has seen the
# key, whether the browser's own action was stopped.
RECORDER = """(() => {
    window.__keysToGame = [];
    window.__keysStopped = [];
    const push = Glintorb.events.push;
    Glintorb.events.push = function (kind, numbers, texts) {
        if (kind === this.KEY) __keysToGame.push(texts[0]);
        return push.apply(this, arguments);
    };
    window.addEventListener('keydown', (event) => __keysStopped.push([event.key, event.defaultPrevented]));
    return true;
})()"""

OPEN_MENU = "document.querySelector('#menu-bar .menu-popup:not([hidden])')"

# xdotool's key, the key's name in the page, whether the browser's action is stopped.
KEYS = [
    ("Left", "ArrowLeft", True),
    ("Down", "ArrowDown", True),
    ("space", " ", True),
    ("shift+space", " ", True),
    ("ctrl+n", "n", True),
    ("ctrl+=", "=", False),
    ("ctrl+-", "-", False),
    ("ctrl+0", "0", False),
    ("ctrl+f", "f", False),
    ("ctrl+r", "r", False),
    ("ctrl+l", "l", False),
    ("alt+Left", "ArrowLeft", False),
    ("F6", "F6", False),
    ("F3", "F3", False),
    ("Tab", "Tab", False),
    ("y", "y", False),
    ("Escape", "Escape", False),
]


class BrowserKeyTests(WebTestCase):
    x_server = test_web_app_window.AppWindowTests.x_server
    game_in = test_web_app_window.AppWindowTests.game_in

    def click_board(self, x_server, window, game):
        box = game.canvas_box()
        frame = game.evaluate("[(outerWidth - innerWidth) / 2, outerHeight - innerHeight]")
        x_server.xdotool("mousemove", "--window", str(window), str(int(frame[0] + box["x"] + box["width"] / 2)),
                         str(int(frame[1] + box["y"] + box["height"] / 2)), "click", "1")
        game.wait_for("document.hasFocus() && document.activeElement === document.getElementById('game')",
                      what="the board to have the keys after a click")

    def keys_to_game(self, game):
        return game.evaluate("__keysToGame.filter(key => key !== 'Control' && key !== 'Shift' && key !== 'Alt')")

    def test_the_page_stops_only_the_browser_actions_that_would_disturb_play(self):
        # Keys sent through the browser's driver: the page's handlers see them as typed, and
        # no browser command runs, so reloading and finding can be asked about too.
        game = self.session()
        game.new_game()
        self.assertTrue(game.evaluate(RECORDER))
        for key, name, stopped in KEYS:
            with self.subTest(key):
                game.evaluate("__keysStopped.length = 0; __keysToGame.length = 0")
                game.keys(key)
                game.wait_for("__keysStopped.length > 0", what=f"{key} to reach the page")
                seen = game.evaluate("__keysStopped.filter(([key]) => !['Control', 'Shift', 'Alt'].includes(key))")
                self.assertEqual(seen, [[name, stopped]], f"{key}: [key, browser's action stopped]")
                game.wait_for(f"__keysToGame.includes({name!r})", what=f"{key} to reach the game")
        # The menu's keys open the menu, and the browser's menu does not open over it.
        for key in ("F10", "alt+g"):
            with self.subTest(key):
                game.evaluate("__keysStopped.length = 0")
                game.keys(key)
                game.wait_for(f"!!{OPEN_MENU}", what=f"{key} to open the menu")
                self.assertTrue(all(stopped for key, stopped in game.evaluate("__keysStopped") if key not in ("Alt",)),
                                game.evaluate("__keysStopped"))
                game.keys("Escape")
                game.wait_for(f"!{OPEN_MENU}", what="the menu to close")
        game.evaluate("__keysStopped.length = 0")
        game.keys("ctrl+x")
        self.assertEndsCleanly(game)
        self.assertIn(["x", True], game.evaluate("__keysStopped"), "Ctrl+X may cut as well as end the game")

    def test_real_keys_zoom_and_leave_the_page_and_a_click_gives_the_game_the_keys_again(self):
        self.real_keys("chromium")

    def test_in_firefox_too_real_keys_zoom_and_leave_the_page_and_a_click_gives_the_game_the_keys_again(self):
        if not shutil.which("firefox-esr"):
            self.skipTest("needs firefox-esr (Debian)")
        self.real_keys("firefox")

    def real_keys(self, browser):
        x_server = self.x_server()
        game, window = self.game_in(x_server, app=False, browser=browser)
        mark = game.drawn()
        x_server.xdotool("key", "--delay", "50", "alt+g", "n")
        game.wait_idle(mark, at_least=1)
        self.assertTrue(game.evaluate(RECORDER))
        here = grid.START

        # Zoom in, out and back: the page's own scale follows, and the game is given each key.
        ratio = game.evaluate("devicePixelRatio")
        for key, expected in (("ctrl+plus", ">"), ("ctrl+minus", "==="), ("ctrl+minus", "<"), ("ctrl+0", "===")):
            with self.subTest(key):
                x_server.xdotool("key", key)
                game.wait_for(f"devicePixelRatio {expected} {ratio}", timeout=10, what=f"{key} to zoom the page")
        game.wait_for("__keysToGame.filter(key => key !== 'Control' && key !== 'Shift').length >= 4", timeout=10,
                      what="the game to be given the four zoom keys")

        # F6, Ctrl+L, Tab and Shift+Tab take the keys away from the board; a click on it brings them back.
        for key in ("F6", "ctrl+l", "Tab", "shift+Tab"):
            with self.subTest(key):
                tabs = self.keys_to_game(game).count("Tab")
                x_server.xdotool("key", key)
                game.wait_for("!document.hasFocus() || document.activeElement !== document.getElementById('game')",
                              timeout=10, what=f"{key} to move the focus off the board")
                if key.endswith("Tab"):
                    # The browser takes F6 and Ctrl+L before the page; Tab the page is given.
                    game.wait_for(f"__keysToGame.filter(key => key === 'Tab').length > {tabs}", timeout=10,
                                  what=f"the game to be given {key}")
                self.click_board(x_server, window, game)
                goal = grid.MOVES["Right"](here) if here[0] < 4 else grid.MOVES["Left"](here)
                x_server.xdotool("key", "Right" if goal == grid.MOVES["Right"](here) else "Left")
                game.poll(lambda shot: harness.Board(shot).cursor() == goal, what=f"the cursor at {goal} after {key}")
                here = goal
        time.sleep(0.2)
        self.assertEqual(game.printed_lines(), [])


if __name__ == "__main__":
    import unittest
    unittest.main()
