# The game on kwin, nested in a private Xvfb: kwin draws the title bars (Breeze's), and takes
# its global shortcuts through the session bus of the desktop.
import errno
import glob
import os
import shutil
import subprocess

import nested_rig

PROGRAM = "kwin_wayland"


def missing_tools():
    """What this machine lacks for the rig, as the Debian packages to install; empty when nothing."""
    missing = nested_rig.missing_programs(((PROGRAM, "kwin-wayland"),))
    # Without it kwin draws no title bar at all.
    if not glob.glob("/usr/lib/*/qt5/plugins/org.kde.kdecoration2/breezedecoration.so"):
        missing.append("kwin-style-breeze")
    return missing


def runnable_program(workdir):
    """kwin_wayland, or a copy of it where it cannot be run: Debian gives it a file capability
    (to raise its limits), and where that capability is outside what this process may hold,
    as in some containers, running it fails. A copy has no file capability."""
    program = shutil.which(PROGRAM)
    try:
        subprocess.run([program, "--version"], stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        return program
    except PermissionError as failure:
        if failure.errno != errno.EPERM:
            raise
    copy = os.path.join(workdir, PROGRAM)
    if not os.path.exists(copy):
        shutil.copy(program, copy)
    return copy


class Desktop(nested_rig.Desktop):
    name = "kwin"

    def compositor_command(self, socket):
        return [runnable_program(self.workdir), "--x11-display", self.display_name, "--socket", socket,
                "--width", str(self.width), "--height", str(self.height), "--no-lockscreen", "--no-kactivities"]

    def compositor_environment(self):
        # The software renderer straight away: kwin's OpenGL one cannot run on Xvfb.
        return {"KWIN_COMPOSE": "Q"}
