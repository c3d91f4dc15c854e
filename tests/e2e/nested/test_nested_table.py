# The table of behaviours (behaviours.py) on mutter and on kwin: each game on a compositor of
# its own, nested in an Xvfb.
import unittest

import kwin_rig
import mutter_rig
import nested_rig
from behaviours import BehaviourTable
from nested_case import NestedTestCase


class NestedTable(BehaviourTable):
    def driver(self):
        return nested_rig.Game(self.rig.Desktop(), self.program, owns_desktop=True).start_for(self)


class MutterTableTests(NestedTable, NestedTestCase):
    rig = mutter_rig


class KwinTableTests(NestedTable, NestedTestCase):
    rig = kwin_rig


if __name__ == "__main__":
    unittest.main()
