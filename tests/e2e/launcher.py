# How the end-to-end rig starts the game, from the environment the test registration sets:
# straight, or through a launcher such as Wine, with or without a window manager in the X
# server, at the scale that launcher's setup gives the screen.
#
#   GLINTORB_LAUNCHER        a program to run the game with (wine), or unset
#   GLINTORB_WINDOW_MANAGER  a window manager to start in each X server (openbox), or unset
#   GLINTORB_SCALE           how many screen pixels one of the board's takes (2 at 192 DPI)
import os
import subprocess


class Launcher:
    def __init__(self, environment=os.environ):
        self.program = environment.get("GLINTORB_LAUNCHER") or None
        self.window_manager = environment.get("GLINTORB_WINDOW_MANAGER") or None
        self.scale = int(environment.get("GLINTORB_SCALE") or 1)
        self.wine = self.program is not None and os.path.basename(self.program).startswith("wine")

    def command(self, program, arguments=()):
        return ([self.program] if self.program else []) + [program, *arguments]

    def environment(self):
        """What the launcher wants in the game's environment. Wine: no debug output on standard
        error, and no Mono, Gecko or desktop menu entries written for the machine."""
        if not self.wine:
            return {}
        return {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}

    # Wine's menus draw their letters apart, the mnemonic's underline among them: a title's
    # letters lie further apart than Qt's, and the two titles further still.
    def letter_gap(self):
        return 8 if self.wine else 4

    def menu_leaving_keys(self):
        """What leaves an open menu and the menu bar both: on Windows, Escape closes the menu
        and leaves its title lit in the bar, where a second Escape lets the keys go again."""
        return ["Escape", "Escape"] if self.wine else ["Escape"]

    def stop(self, environment):
        """Ends what the launcher left running for the session: Wine's server and its desktop
        process hold on to the X server they were started with, so the next session gets fresh ones."""
        if not self.wine:
            return
        server = os.path.join(os.path.dirname(self.program), "wineserver")
        if not os.access(server, os.X_OK):
            server = "wineserver"
        for argument in ("-k", "-w"):
            subprocess.run([server, argument], env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60, check=False)
