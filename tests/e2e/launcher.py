# How the end-to-end rig starts the game, from the environment the test registration sets:
# straight, or through a launcher such as Wine, with or without a window manager in the X
# server, at the scale that launcher's setup gives the screen.
#
#   GLINTORB_LAUNCHER        a program to run the game with (wine), or unset
#   GLINTORB_WINDOW_MANAGER  a window manager to start in each X server (openbox), or unset
#   GLINTORB_SCALE           how many screen pixels one of the board's takes (2 at 192 DPI)
#   GLINTORB_WINDOW_TEXT     Wine: the Windows program that holds Wine's desktop up
import os
import select
import subprocess
import time

# How long Wine may take to bring its desktop up in a new session.
DESKTOP_TIMEOUT = 60


class Launcher:
    def __init__(self, environment=os.environ):
        self.program = environment.get("GLINTORB_LAUNCHER") or None
        self.window_manager = environment.get("GLINTORB_WINDOW_MANAGER") or None
        self.scale = int(environment.get("GLINTORB_SCALE") or 1)
        self.wine = self.program is not None and os.path.basename(self.program).startswith("wine")
        self.holder = None  # Wine: the program holding the session's desktop up
        self.wine_program = self.program if self.wine else None

    def command(self, program, arguments=()):
        return ([self.program] if self.program else []) + [program, *arguments]

    def environment(self):
        """What the launcher wants in the game's environment. Wine: of its own log on standard
        error only its errors, which the rig keeps apart from what the game says (see
        harness.WINE_LOG_LINE), and no Mono, Gecko or desktop menu entries written for the machine."""
        if not self.wine:
            return {}
        return {"WINEDEBUG": "-all,err+all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}

    # Wine's menus draw their letters apart, the mnemonic's underline among them: a title's
    # letters lie further apart than Qt's, and the two titles further still.
    def letter_gap(self):
        return 8 if self.wine else 4

    def menu_leaving_keys(self):
        """What leaves an open menu and the menu bar both: on Windows, Escape closes the menu
        and leaves its title lit in the bar, where a second Escape lets the keys go again."""
        return ["Escape", "Escape"] if self.wine else ["Escape"]

    def prepare(self, environment):
        """Starts what the launcher needs for the session before the game. Wine: its server and
        desktop process, held up for the whole session, as they always are on Windows.
        Otherwise the game itself starts them, and Wine waits at most 10 s for the desktop: on
        a loaded machine the game once got none, and so no window (Windows error 1400); and
        once their last program ends Wine takes them down again within seconds, so that a
        game starting just then would meet them going."""
        if not self.wine:
            return
        probe = os.environ.get("GLINTORB_WINDOW_TEXT")
        if not probe:
            raise RuntimeError("GLINTORB_WINDOW_TEXT names no program to hold Wine's desktop up")
        deadline = time.monotonic() + DESKTOP_TIMEOUT
        while not self._hold_desktop(probe, environment, deadline):
            if time.monotonic() > deadline:
                raise RuntimeError(f"Wine's desktop did not come up within {DESKTOP_TIMEOUT} s")
            time.sleep(0.2)

    def _hold_desktop(self, probe, environment, deadline):
        """Whether a holder started now finds the desktop up; if so it is kept till stop()."""
        holder = subprocess.Popen([self.program, probe, "--hold-desktop"], env=environment, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        # Not read to its end: a Wine server the holder starts keeps the pipe open after it.
        said = b""
        while holder.poll() is None and time.monotonic() < deadline:
            if select.select([holder.stdout], [], [], 0.1)[0]:
                said += os.read(holder.stdout.fileno(), 64)
                if said.startswith(b"up"):
                    self.holder = holder
                    return True
        self._end_holder(holder)
        return False

    @staticmethod
    def _end_holder(holder):
        holder.stdin.close()
        try:
            holder.wait(10)
        except subprocess.TimeoutExpired:
            holder.kill()
            holder.wait()
        holder.stdout.close()

    def wait_foreground(self, environment, caption, timeout=DESKTOP_TIMEOUT):
        """Wine: waits until Windows itself holds a window captioned `caption` (not a box) as
        its foreground window, the one keys go to. Wine takes that from the window manager's
        focus by messages of its own, after the X server already shows the window focused; a
        key typed in between goes to whatever Windows still held as the foreground, if anything."""
        if not self.wine:
            return
        probe = os.environ.get("GLINTORB_WINDOW_TEXT")
        deadline = time.monotonic() + timeout
        while True:
            said = subprocess.run([self.wine_program, probe, "--foreground"], env=environment,
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120).stdout.strip()
            kind, _, shown = said.partition(" ")[2].partition(" ")[2].partition(": ")
            if said.startswith("foreground ") and shown == caption and kind != "#32770":
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"Windows did not make the window {caption!r} its foreground one within "
                                     f"{timeout} s; it holds {said!r}")
            time.sleep(0.1)

    def windows_shown(self, environment, caption):
        """Wine: what Windows holds for the visible windows captioned `caption`, read from the
        Windows side (a box's lines among it), for a failure's message; None elsewhere."""
        if not self.wine:
            return None
        probe = os.environ.get("GLINTORB_WINDOW_TEXT")
        try:
            result = subprocess.run([self.wine_program, probe, caption], env=environment, stdin=subprocess.DEVNULL,
                                    capture_output=True, text=True, timeout=120)
        except subprocess.TimeoutExpired:
            return "(the window text helper did not answer)"
        return result.stdout.strip() or f"no window captioned {caption}"

    def stop(self, environment):
        """Ends what the launcher left running for the session: Wine's server and its desktop
        process hold on to the X server they were started with, so the next session gets fresh ones."""
        if not self.wine:
            return
        if self.holder is not None:
            self._end_holder(self.holder)
            self.holder = None
        server = os.path.join(os.path.dirname(self.program), "wineserver")
        if not os.access(server, os.X_OK):
            server = "wineserver"
        for argument in ("-k", "-w"):
            subprocess.run([server, argument], env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60, check=False)
