# The table of behaviours (behaviours.py) on the game in an X server of its own: Linux's game,
# with or without the window manager the launcher names, or Windows's under Wine.
import unittest

from behaviours import BehaviourTable
from e2e_case import built_program
from x_driver import XDriver


class TableTests(BehaviourTable, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = built_program()

    def driver(self):
        return XDriver(self.program).start_for(self)


if __name__ == "__main__":
    unittest.main()
