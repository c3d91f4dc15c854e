# The table of behaviours (behaviours.py) on weston: each game on a weston of its own, nested
# in an Xvfb.
import unittest

import weston_rig
from behaviours import BehaviourTable
from weston_case import WestonTestCase


class TableTests(BehaviourTable, WestonTestCase):
    def driver(self):
        return weston_rig.Game(weston_rig.Desktop(), self.program, owns_desktop=True).start_for(self)


if __name__ == "__main__":
    unittest.main()
