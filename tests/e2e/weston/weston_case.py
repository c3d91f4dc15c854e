# The base of every weston end-to-end test case: the program to run, and desktops and games
# that end with the test, pass or fail.
import wayland_case
import weston_rig


class WestonTestCase(wayland_case.WaylandTestCase):
    missing_tools = staticmethod(weston_rig.missing_tools)

    def desktop(self):
        return weston_rig.Desktop().start_for(self)

    def game(self, desktop=None):
        """The game on a desktop of its own (or the one given)."""
        return weston_rig.Game(desktop or self.desktop(), self.program).start_for(self)
