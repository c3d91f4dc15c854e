# The window covered by another program's window and uncovered again, still and mid-cascade.
import unittest

import grid
import harness
from e2e_case import GameTestCase

BLACK = (0, 0, 0)


class UncoverTests(GameTestCase):
    def _cover_window(self, game):
        x, y, width, height = game.geometry()
        other, cover = game.cover(x - 10, y - 10, width + 20, height + 20)
        game.poll(lambda shot: shot.only(BLACK), what="the covering window")
        return other, cover

    def _uncover(self, other, cover):
        cover.destroy()
        other.sync()
        other.close()

    def test_an_uncovered_still_window_shows_what_it_showed_before(self):
        game = self.session()
        game.new_game()
        game.move_cursor(grid.START, (4, 6, True))
        before = game.window_shot()
        other, cover = self._cover_window(game)
        self._uncover(other, cover)
        game.poll(lambda shot: game.window_shot() == before, what="the window as before")
        # Nothing changed underneath: a redraw from the game's state shows the same.
        width, height = harness.CLIENT_WIDTH * game.scale, harness.CLIENT_HEIGHT * game.scale
        client = before.crop(0, before.height - height, width, height)
        self.assertEqual(game.settle(), client)

    def test_a_window_uncovered_during_a_cascade_shows_the_board_the_game_holds(self):
        # It counts only if the cover went away while the cascade still ran: deal again if not.
        game = self.session()
        game.new_game()
        width, height = harness.CLIENT_WIDTH * game.scale, harness.CLIENT_HEIGHT * game.scale
        menu_bar_height = game.geometry()[3] - height
        menu_bar = game.window_shot().crop(0, 0, width, menu_bar_height)
        for attempt in range(10):
            mark = game.drawn()
            game.keys("ctrl+n")
            game.wait_idle(mark, at_least=1, quiet=0)
            other, cover = self._cover_window(game)
            self._uncover(other, cover)
            uncovered = game.drawn()
            game.wait_idle(mark, at_least=1)
            # What was uncovered is repainted once; a drawing besides that one is a pass of a
            # cascade that was still running.
            if game.drawn() - uncovered >= 2:
                break
        else:
            self.fail("no cascade was still running when the window was uncovered")
        shown = game.stable_client()
        self.assertSettledBoard(harness.Board(shown), "after uncovering")
        # A key that only resolves a still board redraws it whole from the game's state.
        self.assertEqual(game.settle(), shown, "the window showed something else than the game's board")
        self.assertEqual(game.window_shot().crop(0, 0, width, menu_bar_height), menu_bar,
                         "the menu bar was not repainted")


if __name__ == "__main__":
    unittest.main()
