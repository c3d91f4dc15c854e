# The game on mutter, nested in a private Xvfb: mutter offers no server-side decorations, so
# the game draws its own title bar. Its settings are its defaults, kept in memory.
import nested_rig


def missing_tools():
    """What this machine lacks for the rig, as the Debian packages to install; empty when nothing."""
    return nested_rig.missing_programs((("mutter", "mutter"),))


class Desktop(nested_rig.Desktop):
    name = "mutter"

    def compositor_command(self, socket):
        return ["mutter", "--nested", "--wayland", "--no-x11", "--wayland-display", socket]

    def compositor_environment(self):
        # The nested output's size; the settings' defaults, without asking dconf.
        return {"MUTTER_DEBUG_DUMMY_MODE_SPECS": f"{self.width}x{self.height}", "GSETTINGS_BACKEND": "memory"}

    def drawn(self, shot):
        # Black until mutter has painted its background.
        return not shot.only((0, 0, 0))
