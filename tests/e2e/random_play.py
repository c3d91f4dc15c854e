# Random play against the game in an X server of its own for a given time: keys, menu walks,
# clicks, new games, help boxes opened and closed in random order and ways, and exits. A
# crash, a sanitizer report, an unclean end or a hang fails the run. The seed it prints
# makes the same choices again:
#
#   GLINTORB_PROGRAM=build-sanitize/glintorb random_play.py SECONDS [--seed N]
import argparse
import os
import random
import subprocess
import sys
import time

import harness
from box_closing import ok_button

KEYS = ["Left", "Right", "Up", "Down", "y", "x", "space", "a", "1", "F8", "Return", "Escape", "Tab",
        "shift+Left", "ctrl+Up", "shift", "ctrl"]
# At most this many boxes open at once.
MOST_BOXES = 4


class Player:
    def __init__(self, program, rng, log):
        self.program = program
        self.rng = rng
        self.log = log
        self.game = None
        self.games = 0

    def start(self):
        self.game = harness.Session(self.program)
        self.game.__enter__()
        self.games += 1

    def stop(self):
        if self.game is not None:
            game, self.game = self.game, None
            game.close()

    # What the player does; each returns what it did, for the log.

    def type_keys(self):
        keys = [self.rng.choice(KEYS) for _ in range(self.rng.randint(1, 8))]
        self.game.keys(*keys)
        return "keys " + " ".join(keys)

    def new_game(self):
        self.game.focus()
        self.game.keys("ctrl+n")
        return "Ctrl+N"

    def click_game(self):
        x = self.rng.randrange(harness.CLIENT_WIDTH)
        y = self.game.geometry()[3] - 1 - self.rng.randrange(harness.CLIENT_HEIGHT)
        self.game.click(self.game.window_id, x, y)
        return f"click on the board at {x}, {y}"

    def walk_menu(self):
        # The Game menu by its mnemonic; the arrows move through it and on to Help, and two
        # Escapes leave the menus and the bar.
        self.game.focus()
        moves = [self.rng.choice(["Down", "Up", "Left", "Right"]) for _ in range(self.rng.randint(0, 4))]
        self.game.keys("alt+g", *moves, "Escape", "Escape")
        return "menus walked " + " ".join(moves)

    def open_box(self):
        if len(self.game.boxes()) >= MOST_BOXES:
            return self.close_box()
        item = self.rng.randrange(2)
        before = set(self.game.boxes())
        self.game.focus()
        # Help is the next title right of Game, and opens with Info chosen.
        self.game.keys("alt+g", "Right", *["Down"] * item, "Return")
        deadline = time.monotonic() + harness.START_TIMEOUT
        while not set(self.game.boxes()) - before:
            self.game.check_running()
            if time.monotonic() > deadline:
                raise AssertionError("the box did not open")
            time.sleep(0.02)
        return f"opened {'Info' if item == 0 else 'Instructions'}"

    def close_box(self):
        boxes = self.game.boxes()
        if not boxes:
            return self.open_box()
        box = self.rng.choice(boxes)
        way = self.rng.choice(["button", "Return", "Escape", "close request"])
        if way == "button":
            # On top first, as boxes beside the game may overlap; the button is looked for
            # once the box has repainted what the raise uncovered.
            self.game.xdotool("windowraise", str(box))
            window = self.game.display.create_resource_object("window", box)
            place = self.game.geometry(window)
            x, y = ok_button(harness.stable_picture(lambda: self.game.grab(*place), what="the raised box"))
            self.game.click(box, x, y)
        elif way == "close request":
            self.game.request_close(box)
        else:
            self.game.focus(box)
            self.game.keys(way)
        deadline = time.monotonic() + harness.START_TIMEOUT
        while box in self.game.boxes():
            self.game.check_running()
            if time.monotonic() > deadline:
                raise AssertionError(f"box {box:#x} did not close by {way}")
            time.sleep(0.02)
        return f"closed {box:#x} by {way}"

    def exit_game(self):
        boxes = len(self.game.boxes())
        if self.rng.randrange(2):
            self.game.focus()
            self.game.keys("ctrl+x")
            how = "Ctrl+X"
        else:
            self.game.request_close()
            how = "the close request"
        self.check_clean_end()
        self.stop()
        self.start()
        return f"ended by {how} with {boxes} boxes open, and started again"

    def ended(self, wait=2):
        try:
            self.game.game.wait(wait)
            return True
        except subprocess.TimeoutExpired:
            return False

    def check_clean_end(self):
        status = self.game.wait_exit()
        said = self.game.said(wait=5)
        harness.check_no_sanitizer_report(said)
        if status != 0 or said.strip():
            raise AssertionError(f"the game ended with status {status}; it said: {said!r}")

    ACTIONS = [(type_keys, 30), (new_game, 6), (click_game, 8), (walk_menu, 8), (open_box, 20), (close_box, 20),
               (exit_game, 2)]

    def play(self, seconds):
        actions, weights = zip(*self.ACTIONS)
        end = time.monotonic() + seconds
        count = 0
        while time.monotonic() < end:
            action = self.rng.choices(actions, weights)[0]
            count += 1
            print(f"{count}: {action.__name__}", end="", file=self.log, flush=True)
            try:
                print(f": {action(self)}", file=self.log, flush=True)
                # Let the keys' cascades run out, so that what comes next does not wait behind them.
                self.game.wait_idle(quiet=0.3)
            except Exception:
                # Keys typed into an open menu may choose Exit: a clean end, and play goes on.
                if not self.ended():
                    raise
                self.check_clean_end()
                print(f"{count}: the game ended cleanly on the keys typed; started again", file=self.log, flush=True)
                self.stop()
                self.start()
        print(f"{count}: end by Ctrl+X with {len(self.game.boxes())} boxes open", file=self.log, flush=True)
        self.game.focus()
        # Out of any menu first: there Ctrl+X is no shortcut.
        self.game.keys("Escape", "Escape", "ctrl+x")
        self.check_clean_end()
        return count


def main():
    parser = argparse.ArgumentParser(description="Random play against the game for SECONDS.")
    parser.add_argument("seconds", type=float)
    parser.add_argument("--seed", type=int, default=None)
    arguments = parser.parse_args()
    seed = arguments.seed if arguments.seed is not None else int.from_bytes(os.urandom(4), "little")
    program = os.environ.get("GLINTORB_PROGRAM", "")
    print(f"random play for {arguments.seconds:g} s with seed {seed} (again: --seed {seed}) on {program}",
          flush=True)
    player = Player(program, random.Random(seed), sys.stdout)
    try:
        player.start()
        count = player.play(arguments.seconds)
        player.stop()
    except Exception as problem:
        print(f"FAILED with seed {seed}: {problem}", flush=True)
        try:
            player.stop()
        except Exception as report:
            print(report, flush=True)
        return 1
    print(f"random play passed: {count} actions in {player.games} games, seed {seed}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
