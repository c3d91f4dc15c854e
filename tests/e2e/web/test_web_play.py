# The Linux end-to-end tests of the cursor and New game, run unchanged on the page: what each
# key should do is worked out from the board's screen geometry in grid.py.
import unittest

import test_cursor as desktop_cursor
import test_new_game as desktop_new_game
from web_case import WebCase


class CursorTests(WebCase, desktop_cursor.CursorTests):
    pass


class NewGameTests(WebCase, desktop_new_game.NewGameTests):
    pass


if __name__ == "__main__":
    unittest.main()
