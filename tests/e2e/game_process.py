# The game's process as the X rig starts it (straight or through Wine), what it says on its
# standard error, and how it ends.
import subprocess

from game_output import WINE_LOG_LINE, ErrorOutput, sanitizer_report
from processes import child_setup
from watched import IDLE_TIMEOUT, GameExited


class GameProcess:
    """Needs `program`, `launcher` and game_environment() of the session it is mixed into."""

    def _launch_game(self):
        self.game = subprocess.Popen(self.launcher.command(self.program), env=self.game_environment(),
                                     stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=child_setup)
        self.errors = ErrorOutput(self.game.stderr)

    def _ended_by_wine_before_it_ran(self):
        """Whether Wine ended the game at its start, before any of the game's code ran: Wine
        logged its own failure to set the process up (its address space, as seen in a CI run:
        "failed to map the shared user data"), and the game wrote nothing, where each of its
        own fatal paths writes a line before anything else. Once a session at the most."""
        if not self.launcher.wine or self._wine_retried or self.said():
            return False
        self._wine_retried = True
        return "virtual_alloc_first_teb" in self.wine_log() or "failed to map" in self.wine_log()

    def check_running(self):
        if self.game.poll() is not None:
            # Gone: what it wrote last may still be in the pipe.
            said = self.said(wait=2)
            report = sanitizer_report(said)
            self.sanitizers_heard = self.sanitizers_heard or bool(report)
            log = self.wine_log()
            raise GameExited(f"the game ended with status {self.game.returncode}; it said: "
                             + (f"\n{report}" if report else repr(said))
                             + (f"; Wine's log: {log!r}" if log else ""))

    def _lines(self, wine, wait=0):
        text = self.errors.text(wait) if self.errors else ""
        return "".join(line for line in text.splitlines(keepends=True) if bool(WINE_LOG_LINE.match(line)) == wine)

    def said(self, wait=0):
        """What the game wrote on its standard error so far, without Wine's log."""
        return self._lines(False, wait)

    def wine_log(self, wait=0):
        """What Wine logged on the game's standard error so far (only its errors, unless a test
        asks Wine for more: see launcher.py)."""
        return self._lines(True, wait)

    def printed_lines(self):
        """The lines the game wrote on its standard error, once it has ended."""
        return self.said(wait=5).splitlines()

    def wait_exit(self, timeout=IDLE_TIMEOUT):
        """The game's exit status (negative: the signal that ended it); fails if it does not end in time."""
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the game did not end within {timeout} s") from None
