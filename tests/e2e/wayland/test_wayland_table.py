# The table of behaviours (behaviours.py) on sway: each game on a headless sway of its own.
import unittest

import wayland_rig
from behaviours import BehaviourTable
from wayland_case import WaylandTestCase


class TableTests(BehaviourTable, WaylandTestCase):
    def driver(self):
        return wayland_rig.Game(wayland_rig.Desktop(), self.program, owns_desktop=True).start_for(self)


if __name__ == "__main__":
    unittest.main()
