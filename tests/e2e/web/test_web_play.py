# The Linux end-to-end tests of the cursor, the turns and New game, run unchanged on the page:
# what each key should do is worked out from the board's screen geometry in grid.py.
import unittest

import test_cursor_and_turns as desktop_cursor_and_turns
import test_new_game as desktop_new_game
from web_case import WebCase


class CursorTests(WebCase, desktop_cursor_and_turns.CursorTests):
    pass


class TurnTests(WebCase, desktop_cursor_and_turns.TurnTests):
    pass


class NewGameTests(WebCase, desktop_new_game.NewGameTests):
    # The desktop's version types through xdotool and compares grabs between the X server's
    # damage reports; the page's passes are counted in test_web_cascade instead.
    test_the_cascade_of_a_new_game_shows_while_it_falls = None


if __name__ == "__main__":
    unittest.main()
