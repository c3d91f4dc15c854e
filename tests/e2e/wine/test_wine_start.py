# What the rig tells of a game that cannot start under Wine: the line it says on standard
# error and the box it shows instead of its window, read from the Windows side.
import os
import unittest

import harness

REASON = "the window cannot be built from its form resource: line 2: unknown property Sparkle"


class WineStartTests(unittest.TestCase):
    def test_a_game_showing_a_box_instead_of_its_window_fails_its_start_with_the_box_s_lines(self):
        program = os.environ.get("GLINTORB_BROKEN_PROGRAM", "")
        self.assertTrue(os.access(program, os.X_OK), f"GLINTORB_BROKEN_PROGRAM must name a program, not {program!r}")
        with self.assertRaises(AssertionError) as failure:
            with harness.Session(program):
                pass
        message = str(failure.exception)
        self.assertIn(f"the game said: 'glintorb: {REASON}", message)
        self.assertIn("#32770: Glintorb", message, "no message box told of")
        self.assertIn(f"control Static: {REASON}", message, "the box's line not told")


if __name__ == "__main__":
    unittest.main()
