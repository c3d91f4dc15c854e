# The page at a desk: the note for a tab names the new-window key of the machine it is on,
# and wraps; at fractional device pixel ratios (page zoom) the board covers every device
# row and column of its box, in Chromium and in Firefox.
import contextlib
import os
import shutil
import unittest

import harness
import web_rig
from web_case import WebTestCase, page_folder

MAC_PLATFORM = "Object.defineProperty(Navigator.prototype, 'platform', { get: () => 'MacIntel' });"
NO_CLIENT_HINTS = "Object.defineProperty(Navigator.prototype, 'userAgentData', { get: () => undefined });"
MAC_CLIENT_HINTS = ("Object.defineProperty(Navigator.prototype, 'userAgentData',"
                    " { get: () => ({ platform: 'macOS', mobile: false, brands: [] }) });")
NOTE = "document.getElementById('tab-note').textContent"


def deal(game):
    """New game, waited out by its drawings alone: a fractional ratio has no whole-pixel grab."""
    mark = game.drawn()
    game.keys("ctrl+n")
    game.wait_idle(mark, at_least=1)


class NoteTests(WebTestCase):
    def note_with(self, *scripts):
        game = self.session(ratio=1)
        for source in scripts:
            game.bridge.request("addInitScript", source=source)
        game.bridge.request("reload", timeout=web_rig.START_TIMEOUT)
        game.wait_ready()
        return game.evaluate(NOTE)

    def test_the_note_names_the_new_window_key_of_the_machine_it_is_on(self):
        cases = [
            ("this machine", (), "Ctrl+N"),
            ("a Mac, by its platform alone", (MAC_PLATFORM, NO_CLIENT_HINTS), "Cmd+N"),
            ("a Mac, by its client hints", (MAC_CLIENT_HINTS,), "Cmd+N"),
        ]
        for what, scripts, key in cases:
            with self.subTest(what):
                note = self.note_with(*scripts)
                self.assertIn(key + " is the browser's", note)
                other = "Ctrl+N" if key == "Cmd+N" else "Cmd+N"
                self.assertNotIn(other, note)

    def test_the_note_wraps_on_a_narrow_window_and_the_page_never_scrolls_sideways(self):
        game = self.session(ratio=1)
        game.bridge.request("emulate", width=240, height=600, scale=1, mobile=False, touch=False)
        game.wait_for("innerWidth === 240", what="the narrow window")
        state = game.evaluate("""(() => {
            const note = document.getElementById('tab-note');
            const line = parseFloat(getComputedStyle(note).lineHeight) || 15;
            return {lines: Math.round(note.getBoundingClientRect().height / line),
                    sideways: document.documentElement.scrollWidth - innerWidth};
        })()""")
        self.assertGreater(state["lines"], 1, "the note does not wrap")
        self.assertLessEqual(state["sideways"], 0, "the page scrolls sideways")


class FirefoxGame(web_rig.WebGame):
    """The page in Debian's headless Firefox at a device pixel ratio of its own setting."""

    def start(self):
        self.server = web_rig.StaticServer(self.page_folder)
        self.bridge = web_rig.Bridge()
        self.bridge.request("start", ratio=self.ratio, headed=False, firefox=FIREFOX, timeout=web_rig.START_TIMEOUT)
        self.bridge.request("open", url=self.origin + "/", timeout=web_rig.START_TIMEOUT)
        self.wait_ready()


FIREFOX = shutil.which(os.environ.get("GLINTORB_FIREFOX", "firefox-esr")) or shutil.which("firefox")


class FractionalRatioTests(WebTestCase):
    RATIOS = (1.71, 1.82, 2.22)

    def check_covered(self, game):
        ratio = game.evaluate("devicePixelRatio")
        box = game.canvas_box()
        size = game.evaluate("(c => [c.width, c.height])(document.querySelector('#board'))")
        self.assertLessEqual(abs(size[0] - box["width"] * ratio), 1, f"not crisp at {ratio}")
        self.assertLessEqual(abs(size[1] - box["height"] * ratio), 1, f"not crisp at {ratio}")
        width, height = game.evaluate("[innerWidth, innerHeight]")
        screen = game.screen({"x": 0, "y": 0, "width": width, "height": height})
        # Along a device column near the field's right edge, down past its bottom, and
        # along a row near its bottom, right past its right edge: the white field ends
        # directly in what lies outside the form, with no row or column of the client
        # area's grey showing through in between.
        x = int((box["x"] + box["width"] - 1.5) * ratio)
        y = int((box["y"] + box["height"] - 1.5) * ratio)
        bottom = int((box["y"] + box["height"]) * ratio) + 4
        right = int((box["x"] + box["width"]) * ratio) + 4
        down = [screen.pixel(x, row) for row in range(y - 20, bottom)]
        across = [screen.pixel(column, y) for column in range(x - 20, right)]
        for what, run in (("last row", down), ("last column", across)):
            self.assertEqual(run[0], harness.WHITE, f"{what} at {ratio}: no field where expected: {run}")
            self.assertNotIn(harness.BACKGROUND, run, f"the board's {what} is left uncovered at {ratio}: {run}")

    def test_the_board_covers_its_last_device_row_and_column_at_fractional_ratios(self):
        for ratio in self.RATIOS:
            with self.subTest(ratio=ratio), self.fresh_session(ratio=ratio) as game:
                deal(game)
                self.check_covered(game)

    def test_in_firefox_too(self):
        if not FIREFOX:
            self.skipTest("Firefox is not installed: install the Debian package firefox-esr")
        for ratio in self.RATIOS:
            with self.subTest(ratio=ratio), contextlib.closing(
                    FirefoxGame(page_folder(), ratio=ratio).start_for(self)) as game:
                deal(game)
                self.check_covered(game)
                game.check_running()


if __name__ == "__main__":
    unittest.main()
