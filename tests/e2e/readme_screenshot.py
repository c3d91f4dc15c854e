# Takes the README's picture of the game after a new game, checking it on the way.
import os
import sys
import unittest

import grid
import harness
from e2e_case import GameTestCase

SOURCE_PNG, BUILD_PNG = sys.argv[1:3] if len(sys.argv) == 3 else (None, None)


class ReadmeScreenshotTests(GameTestCase):
    def test_the_window_after_a_new_game_is_written_as_a_png(self):
        self.assertIsNotNone(SOURCE_PNG, "usage: readme_screenshot.py SOURCE_PNG BUILD_PNG")
        # The picture in the source tree changes only on request; a plain test run leaves it be.
        target = SOURCE_PNG if os.environ.get("GLINTORB_UPDATE_SCREENSHOT") == "1" else BUILD_PNG
        game = self.session()
        board = game.new_game()
        self.assertEqual(board.cursor(), grid.START)
        window = game.window_shot()
        client = window.crop(0, window.height - harness.CLIENT_HEIGHT, harness.CLIENT_WIDTH, harness.CLIENT_HEIGHT)
        self.assertEqual(client, board.shot, "the window changed while it was photographed")

        os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
        partial = target + ".part"
        with open(partial, "wb") as out:
            out.write(window.png())
        os.replace(partial, target)  # never leave half a picture behind
        with open(target, "rb") as written:
            self.assertEqual(harness.read_png(written.read()), window)
        print(f"wrote {target} ({window.width} x {window.height})")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
