# The table of behaviours (behaviours.py) on the page, at the run's device pixel ratio.
import unittest

from behaviours import BehaviourTable
from web_case import WebTestCase


class TableTests(BehaviourTable, WebTestCase):
    def driver(self):
        return self.session()


if __name__ == "__main__":
    unittest.main()
