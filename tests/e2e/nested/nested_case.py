# The base of every nested compositor test case: the rig it runs on (a subclass names it),
# and desktops and games that end with the test, pass or fail.
import nested_rig
import wayland_case


class NestedTestCase(wayland_case.WaylandTestCase):
    rig = None  # mutter_rig or kwin_rig

    @classmethod
    def setUpClass(cls):
        cls.missing_tools = staticmethod(cls.rig.missing_tools)
        super().setUpClass()

    def desktop(self):
        return self.rig.Desktop().start_for(self)

    def game(self, desktop=None):
        return nested_rig.Game(desktop or self.desktop(), self.program).start_for(self)
