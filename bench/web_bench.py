#!/usr/bin/env python3
"""The web page's figures, measured from outside the wasm in Debian's headless Chromium.

Serves the built page from 127.0.0.1 under the strict policy, as the browser tests do, and
prints: load to first frame, the wasm's gzipped size, the cascade pass period, and key to
screen beside bench/web/floor.html (a page that only fills a canvas of the board's size on
each key) at each ratio; then, on Chromium's emulated phone (390 x 844, scale 3, the board
grown), load to first frame and tap to screen beside key to screen on the same page, and
the same on the floor at the grown board's size (what the browser itself gives a tap and a
key). Times come from the page's own clock, read by the tests' watch script: an event's own
time stamp, and the first animation frame after the canvas changed.

    web_bench.py --page build-web/page [--ratios 1,2] [--loads 10] [--cascades 10] [--keys 60]
"""

import argparse
import gzip
import json
import os
import random
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tests", "e2e", "web"), os.path.join(HERE, "..", "tests", "e2e")]

import web_rig  # noqa: E402

FLOOR = os.path.join(HERE, "web")
READY = f"""(() => {{
    const canvas = document.querySelector({json.dumps(web_rig.CANVAS)});
    const bar = document.querySelector({json.dumps(web_rig.MENU_BAR)});
    return !!(canvas && bar && bar.children.length >= 2 && canvas.width > 0);
}})()"""


def fail(message):
    print("web_bench: " + message, file=sys.stderr)
    sys.exit(1)


class Browser:
    """One headless Chromium at one ratio, with the watch script's hashing off."""

    def __init__(self, ratio):
        self.bridge = web_rig.Bridge()
        self.bridge.request("start", ratio=ratio, headed=False, hashing=False, timeout=web_rig.START_TIMEOUT)

    def evaluate(self, expression):
        return self.bridge.request("evaluate", expression=expression)["value"]

    def wait_for(self, expression, timeout=30):
        deadline = time.monotonic() + timeout
        while not self.evaluate(expression):
            if time.monotonic() > deadline:
                fail(f"{expression} did not hold within {timeout} s")
            time.sleep(0.01)

    def presented(self):
        return self.evaluate("__glintorbWatch.presented.length")

    def wait_quiet(self, quiet=0.6, timeout=60):
        deadline = time.monotonic() + timeout
        last, since = -1, time.monotonic()
        while True:
            count = self.presented()
            if count != last:
                last, since = count, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return count
            if time.monotonic() > deadline:
                fail("the page kept drawing")
            time.sleep(0.02)

    def close(self):
        self.bridge.close()


def load_to_first_frame(server, loads, new_browser, where=""):
    """Navigation start to the first animation frame that shows the menu bar above the board
    in device pixels; each load in a new browser (from new_browser) with a new profile, so
    nothing is cached."""
    times = []
    for _ in range(loads):
        browser = new_browser()
        try:
            browser.bridge.request("open", url=server.origin + "/", timeout=web_rig.START_TIMEOUT)
            # The watch script looks at every animation frame for the first that shows the page whole.
            browser.wait_for(READY)
            first = browser.evaluate("__glintorbWatch.firstWhole")
            if first is None:
                fail("the watch script saw no frame with the page whole" + where)
            times.append(first)
        finally:
            browser.close()
    return times


def pass_periods(server, ratio, cascades):
    """The time between the frames of one cascade's passes, over several New games."""
    browser = Browser(ratio)
    try:
        browser.bridge.request("open", url=server.origin + "/", timeout=web_rig.START_TIMEOUT)
        browser.wait_for(READY)
        periods = []
        passes = []
        for _ in range(cascades):
            mark = browser.presented()
            browser.bridge.request("keys", keys=["ctrl+n"])
            # Ctrl alone is a key too: its resolution comes first, drawn once a game has
            # started, and before the first one a second of passes that draw nothing.
            browser.wait_for(f"__glintorbWatch.presented.length > {mark}")
            end = browser.wait_quiet()
            frames = browser.evaluate(f"__glintorbWatch.presented.slice({mark}, {end}).map(f => f.time)")
            passes.append(len(frames))
            periods += [later - earlier for earlier, later in zip(frames, frames[1:])]
        return periods, passes
    finally:
        browser.close()


def key_to_screen(server, path, ratio, count, setup):
    """Keydown time stamp to the first animation frame after the canvas changed, per key."""
    browser = Browser(ratio)
    try:
        browser.bridge.request("open", url=server.origin + path, timeout=web_rig.START_TIMEOUT)
        setup(browser)
        latencies = []
        lost = 0
        for index in range(count):
            keys = browser.evaluate("__glintorbWatch.keydowns.length")
            frames = browser.presented()
            browser.bridge.request("keys", keys=["Right" if index % 2 == 0 else "Left"])
            deadline = time.monotonic() + 3
            while browser.presented() == frames and time.monotonic() < deadline:
                time.sleep(0.005)
            if browser.presented() == frames:
                lost += 1
                continue
            pressed = browser.evaluate(f"__glintorbWatch.keydowns[{keys}].time")
            shown = browser.evaluate(f"__glintorbWatch.presented[{frames}].time")
            latencies.append(shown - pressed)
            # An uneven pause, so that keys fall at every point between two frames.
            time.sleep(0.04 + random.random() * 0.04)
        if lost:
            print(f"{path} at ratio {ratio:g}: {lost} of {count} keys brought no frame within 3 s")
        if len(latencies) < count // 2:
            fail(f"most keys brought no frame on {path}")
        return latencies[count // 10:]  # the first ones warm the page up
    finally:
        browser.close()


PHONE = {"width": 390, "height": 844, "scale": 3}
# The time stamp of every touchstart, beside the watch script's keydowns.
TOUCH_WATCH = """window.__benchTouches = [];
window.addEventListener('touchstart', (event) => __benchTouches.push(event.timeStamp), { capture: true, passive: true });"""


def phone_browser():
    browser = Browser(1)
    browser.bridge.request("emulate", **PHONE)
    browser.bridge.request("addInitScript", source=TOUCH_WATCH)
    return browser


def board_box(browser):
    return browser.evaluate("(b => ({x: b.x, y: b.y, width: b.width, height: b.height}))"
                            "(document.querySelector('#board').getBoundingClientRect())")


def tap_and_key_to_screen(server, path, count, setup):
    """On one page of the emulated phone: a tap's touchstart, and a key's keydown, to the
    first animation frame after the canvas changed; taps and keys in turn, each changing
    the canvas. Returns the two lists and the board's box in CSS pixels."""
    browser = phone_browser()
    try:
        browser.bridge.request("open", url=server.origin + path, timeout=web_rig.START_TIMEOUT)
        setup(browser)
        box = board_box(browser)
        # Two triangles' centroids on the game's board (grid.py's (1, 2, down) and (4, 5, up)),
        # in CSS pixels; the same places on the floor's.
        spots = [(box["x"] + 43 * box["width"] / 156, box["y"] + 50.33 * box["height"] / 155),
                 (box["x"] + 103 * box["width"] / 156, box["y"] + 103.67 * box["height"] / 155)]
        taps, keys = [], []
        for index in range(2 * count):
            by_tap = index % 2 == 0
            frames = browser.presented()
            if by_tap:
                marks = browser.evaluate("__benchTouches.length")
                browser.bridge.request("touches", steps=[{"tap": list(spots[(index // 2) % 2])}])
            else:
                marks = browser.evaluate("__glintorbWatch.keydowns.length")
                browser.bridge.request("keys", keys=["Right"])
            deadline = time.monotonic() + 3
            while browser.presented() == frames and time.monotonic() < deadline:
                time.sleep(0.005)
            if browser.presented() == frames:
                continue
            start = browser.evaluate(f"__benchTouches[{marks}]" if by_tap else f"__glintorbWatch.keydowns[{marks}].time")
            shown = browser.evaluate(f"__glintorbWatch.presented[{frames}].time")
            (taps if by_tap else keys).append(shown - start)
            time.sleep(0.04 + random.random() * 0.04)
        if len(taps) < count // 2 or len(keys) < count // 2:
            fail(f"most taps or keys brought no frame on the phone's {path}")
        return taps[count // 10:], keys[count // 10:], box
    finally:
        browser.close()


def game_ready(browser):
    browser.wait_for(READY)
    mark = browser.presented()
    browser.bridge.request("keys", keys=["ctrl+n"])
    browser.wait_for(f"__glintorbWatch.presented.length > {mark}")
    browser.wait_quiet()


def floor_ready(browser):
    browser.wait_for("document.getElementById('board').width > 0")


def summary(values):
    return {"mean": statistics.fmean(values), "median": statistics.median(values), "min": min(values),
            "max": max(values), "count": len(values)}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", required=True, help="the built page's folder")
    parser.add_argument("--ratios", default="1,2")
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--cascades", type=int, default=10)
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--json", help="where to write the figures")
    arguments = parser.parse_args()
    missing = web_rig.missing_tools()
    if missing:
        fail("needs " + ", ".join(missing))
    wasm = [name for name in os.listdir(arguments.page) if name.endswith(".wasm")]
    if len(wasm) != 1:
        fail(f"expected one .wasm in {arguments.page}, found {wasm}")
    ratios = [float(value) for value in arguments.ratios.split(",")]
    figures = {}

    with open(os.path.join(arguments.page, wasm[0]), "rb") as module:
        raw = module.read()
    figures["wasm_bytes"] = len(raw)
    figures["wasm_gzip_bytes"] = len(gzip.compress(raw, 9, mtime=0))
    figures["wasm_gzip_6_bytes"] = len(gzip.compress(raw, 6, mtime=0))
    print(f"wasm: {len(raw)} bytes; gzipped {figures['wasm_gzip_bytes']} at -9, {figures['wasm_gzip_6_bytes']} "
          f"at -6, a web server's usual level (goal <= 61440)")

    game = web_rig.StaticServer(arguments.page)
    floor = web_rig.StaticServer(FLOOR)
    try:
        loads = load_to_first_frame(game, arguments.loads, lambda: Browser(1))
        figures["load_to_first_frame_ms"] = summary(loads)
        print("load to first frame, ratio 1, {count} loads: mean {mean:.1f} ms, median {median:.1f}, "
              "min {min:.1f}, max {max:.1f} (goal <= 150)".format(**summary(loads)))

        periods, passes = pass_periods(game, 1, arguments.cascades)
        if len(periods) < 2:
            fail("the cascades presented fewer than two frames")
        figures["pass_period_ms"] = summary(periods)
        figures["frames_per_cascade"] = passes
        print("pass period, ratio 1, {count} periods over {cascades} New games: mean {mean:.1f} ms, "
              "median {median:.1f}, min {min:.1f}, max {max:.1f} (goal <= 103)".format(
                  cascades=arguments.cascades, **summary(periods)))
        print(f"frames presented per New game: {passes}")

        for ratio in ratios:
            game_keys = key_to_screen(game, "/", ratio, arguments.keys, game_ready)
            floor_keys = key_to_screen(floor, "/floor.html", ratio, arguments.keys, floor_ready)
            quotient = statistics.median(game_keys) / statistics.median(floor_keys)
            figures[f"key_to_screen_ratio_{ratio:g}"] = {"game_ms": summary(game_keys),
                                                         "floor_ms": summary(floor_keys),
                                                         "median_quotient": quotient}
            print("key to screen, ratio {ratio:g}: game median {g[median]:.1f} ms (mean {g[mean]:.1f}), "
                  "floor median {f[median]:.1f} ms (mean {f[mean]:.1f}), game / floor {q:.2f} (goal <= 1.1)".format(
                      ratio=ratio, g=summary(game_keys), f=summary(floor_keys), q=quotient))

        # On the emulated phone: the board grown, at scale 3.
        phone_loads = load_to_first_frame(game, arguments.loads, phone_browser, " on the phone")
        figures["phone_load_to_first_frame_ms"] = summary(phone_loads)
        print("load to first frame, emulated phone 390 x 844 at scale 3, {count} loads: mean {mean:.1f} ms, "
              "median {median:.1f}, min {min:.1f}, max {max:.1f} (goal <= 150)".format(**summary(phone_loads)))
        taps, keys, box = tap_and_key_to_screen(game, "/", arguments.keys, game_ready)
        quotient = statistics.median(taps) / statistics.median(keys)
        # The floor at the grown board's size: what the browser itself gives a tap and a key.
        floor_path = f"/floor.html?board={round(box['width'])}x{round(box['height'])}"
        floor_taps, floor_keys, _ = tap_and_key_to_screen(floor, floor_path, arguments.keys, floor_ready)
        floor_quotient = statistics.median(floor_taps) / statistics.median(floor_keys)
        figures["phone_tap_and_key_to_screen"] = {
            "tap_ms": summary(taps), "key_ms": summary(keys), "median_quotient": quotient,
            "floor_tap_ms": summary(floor_taps), "floor_key_ms": summary(floor_keys),
            "floor_median_quotient": floor_quotient,
            "tap_game_over_floor": statistics.median(taps) / statistics.median(floor_taps),
            "key_game_over_floor": statistics.median(keys) / statistics.median(floor_keys)}
        print("tap and key to screen, emulated phone at scale 3, board grown: tap median {t[median]:.1f} ms "
              "(mean {t[mean]:.1f}), key median {k[median]:.1f} ms (mean {k[mean]:.1f}), tap / key {q:.2f} "
              "(goal <= 1.1)".format(t=summary(taps), k=summary(keys), q=quotient))
        print("the same on the floor ({path}): tap median {t[median]:.1f} ms (mean {t[mean]:.1f}), key median "
              "{k[median]:.1f} ms (mean {k[mean]:.1f}), tap / key {q:.2f}; game / floor: tap {gt:.2f}, key {gk:.2f}".format(
                  path=floor_path, t=summary(floor_taps), k=summary(floor_keys), q=floor_quotient,
                  gt=statistics.median(taps) / statistics.median(floor_taps),
                  gk=statistics.median(keys) / statistics.median(floor_keys)))
    finally:
        game.close()
        floor.close()

    if arguments.json:
        with open(arguments.json, "w") as out:
            json.dump(figures, out, indent=2)


if __name__ == "__main__":
    main()
