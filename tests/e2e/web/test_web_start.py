# How the page starts: its frame while the program loads, the plain message when the program
# cannot load, and a new version reaching a returning player whole, online and offline,
# through the service worker.
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import web_rig
from web_case import WebTestCase, page_folder

SOURCE = os.path.abspath(os.path.join(web_rig.HERE, "..", "..", ".."))
WORKER_TEMPLATE = os.path.join(SOURCE, "platform", "web", "page", "service-worker.js.in")
WORKER_MAKER = os.path.join(SOURCE, "cmake", "PageServiceWorker.py")
WASM = "/glintorb.wasm"
LOADING = "Loading\u2026"

# What one byte changed in each of three files turns version A into version B, and how the
# page shows which of the two it is running: (file, A's bytes, B's bytes).
CHANGES = [
    ("index.html", b"Glintorb has ended.", b"Glintorb has ended!"),
    ("form.js", b"showEnded() {", b"showEnded() {;"),
    ("glintorb.wasm", b"Win or Loose disabled!", b"Win or Loose disabled?"),
]


def copy_page(into):
    shutil.copytree(page_folder(), into)
    return into


def worker_files(folder):
    """The files the folder's service worker keeps, by name, with their digests."""
    with open(os.path.join(folder, "service-worker.js"), encoding="utf-8") as worker:
        return json.loads(re.search(r"const FILES = (\{.*?\});", worker.read(), re.S).group(1))


def make_version_b(folder):
    for name, old, new in CHANGES:
        path = os.path.join(folder, name)
        with open(path, "rb") as file:
            content = file.read()
        assert content.count(old) == 1, f"{name} holds {old!r} {content.count(old)} times"
        with open(path, "wb") as file:
            file.write(content.replace(old, new))
    # As the build makes it for these files.
    subprocess.run([sys.executable, WORKER_MAKER, WORKER_TEMPLATE, folder, *worker_files(folder)], check=True)


class StartTests(WebTestCase):
    def folder(self):
        folder = tempfile.mkdtemp(prefix="glintorb-page-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return os.path.join(folder, "page")

    def browser(self, server):
        """A page object on a browser of its own, with the server given; nothing opened yet."""
        game = web_rig.WebGame(page_folder())
        game.server = server
        game.bridge = web_rig.Bridge()
        self.addCleanup(game.close)
        game.bridge.request("start", ratio=1, headed=False, timeout=web_rig.START_TIMEOUT)
        return game

    def open(self, game, path="/"):
        game.bridge.request("open", url=game.origin + path, timeout=web_rig.START_TIMEOUT)

    def wasm_requests(self, game):
        game.take_events()
        return [event for event in game.events
                if event["kind"] == "request" and event["url"].endswith(WASM) and "from" not in event]

    def uncaught(self, game):
        game.take_events()
        return [event["text"] for event in game.events
                if event["kind"] == "pageerror" or (event["kind"] == "console" and "Uncaught" in event["text"])]

    def test_while_the_program_loads_the_page_shows_the_games_frame_and_a_quiet_loading_note(self):
        server = web_rig.StaticServer(page_folder(), held={WASM})
        game = self.browser(server)
        self.open(game)
        game.wait_for(f"document.body.innerText.includes({json.dumps(LOADING)})", timeout=20,
                      what="the loading note while the program is held back")
        frame = game.rect("#form")
        self.assertIsNotNone(frame, "the game's frame is not shown while the program loads")
        self.assertGreaterEqual((frame["width"], frame["height"]), (156, 155), f"the frame is {frame}")
        note = game.evaluate(f"""(() => {{
            const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            for (let node; (node = walker.nextNode());) if (node.data.includes({json.dumps(LOADING)})) {{
                const box = node.parentElement.getBoundingClientRect();
                return {{x: box.x, y: box.y, width: box.width, height: box.height}}; }}
            return null; }})()""")
        self.assertTrue(frame["x"] <= note["x"] and note["x"] + note["width"] <= frame["x"] + frame["width"]
                        and frame["y"] <= note["y"] and note["y"] + note["height"] <= frame["y"] + frame["height"],
                        f"the note {note} is not inside the frame {frame}")
        self.assertEqual(game.evaluate("!!document.querySelector('#fault:not([hidden])')"), False)
        server.release()
        game.wait_ready()
        game.wait_for(f"!document.body.innerText.includes({json.dumps(LOADING)})", timeout=20,
                      what="the loading note to go once the game is ready")
        self.assertSettledBoard(game.new_game())
        self.assertEqual(self.uncaught(game), [])

    def test_a_program_that_cannot_load_is_reported_in_plain_words_after_one_request(self):
        cases = [
            # name, the program file's bytes (None: missing), its type, what the panel says (None: the game runs)
            ("missing", None, None,
             "Glintorb could not start: its program file glintorb.wasm could not be loaded (HTTP 404)"),
            ("not WebAssembly", b"<!doctype html><p>Not here</p>\n", None,
             "Glintorb could not start: its program file glintorb.wasm is not a WebAssembly program"),
            ("not WebAssembly, as text", b"<!doctype html><p>Not here</p>\n", "text/html",
             "Glintorb could not start: its program file glintorb.wasm is not a WebAssembly program"),
            ("sent as another type", True, "application/octet-stream", None),
        ]
        for name, content, content_type, expected in cases:
            with self.subTest(name):
                folder = copy_page(self.folder())
                wasm = os.path.join(folder, "glintorb.wasm")
                if content is None:
                    os.remove(wasm)
                elif content is not True:
                    with open(wasm, "wb") as file:
                        file.write(content)
                server = web_rig.StaticServer(folder, types={".wasm": content_type} if content_type else None)
                game = self.browser(server)
                self.open(game)
                if expected is None:
                    game.wait_ready()
                    self.assertSettledBoard(game.new_game())
                else:
                    game.wait_for("!!document.querySelector('#fault:not([hidden])')", timeout=30,
                                  what="the fault panel")
                    time.sleep(0.5)  # anything more the page would report comes within its start
                    self.assertEqual(game.evaluate("document.querySelector('#fault').innerText.trim()"), expected)
                    self.assertIsNone(game.rect("#form"), "the game's frame shows beside the fault")
                    said = [event["text"] for event in game.take_events() + game.events
                            if event["kind"] == "console" and event["type"] == "error"
                            and not event["text"].startswith("Failed to load resource")]
                    self.assertEqual(sorted(set(said)), [expected], "the console says")
                self.assertEqual(len(self.wasm_requests(game)), 1, f"the page asked for {WASM} "
                                                                   f"{len(self.wasm_requests(game))} times")
                self.assertEqual(self.uncaught(game), [])

    # A returning player and a new version.

    def version(self, game):
        """Which version, A or B, each of the three changed files the page runs comes from."""
        game.wait_ready()
        box = game.open_help(1)
        last_line = game.box_texts(box)["lines"][-1]
        game.dismiss(box)
        shown = {
            "index.html": game.evaluate("document.querySelector('#ended p').textContent").endswith("!"),
            "form.js": game.evaluate("Glintorb.form.showEnded.toString().includes('{;')"),
            "glintorb.wasm": last_line.endswith("?"),
        }
        return {name: "B" if is_b else "A" for name, is_b in shown.items()}

    def worker_caches(self, game):
        return game.evaluate("caches.keys()")

    def test_a_new_version_reaches_a_returning_player_whole_online_and_offline(self):
        for cache_control in ("no-cache", None):
            with self.subTest(f"Cache-Control: {cache_control}"):
                self.returning_player(cache_control)

    def returning_player(self, cache_control):
        version_a = copy_page(self.folder())
        # Version A went up an hour ago: a server tells B's files from A's by their times.
        earlier = time.time() - 3600
        for directory, _, names in os.walk(version_a):
            for name in names:
                os.utime(os.path.join(directory, name), (earlier, earlier))
        version_b = copy_page(self.folder())
        make_version_b(version_b)
        all_a, all_b = ({name: version for name, _, _ in CHANGES} for version in "AB")

        server = web_rig.StaticServer(version_a, cache_control=cache_control)
        port = server.httpd.server_address[1]
        game = self.browser(server)
        self.open(game)
        self.assertEqual(self.version(game), all_a, "the first visit")
        game.wait_for("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)",
                      what="the service worker to control the page")
        first_caches = self.worker_caches(game)

        def serve(folder):
            game.server.close()
            game.server = web_rig.StaticServer(folder, cache_control=cache_control, port=port)

        serve(version_b)
        self.open(game)
        seen = self.version(game)
        self.assertIn(seen, (all_a, all_b), "online, the first load after the update mixes versions")
        # Once the new worker has kept version B and taken over, every load is all B.
        deadline = time.monotonic() + 30
        caches = self.worker_caches(game)
        while (caches == first_caches or len(caches) != 1) and time.monotonic() < deadline:
            time.sleep(0.2)
            caches = self.worker_caches(game)
        self.assertEqual(len(caches), 1, f"the caches kept: {caches}")
        workers = game.evaluate("""navigator.serviceWorker.getRegistration().then(registration =>
            ['installing', 'waiting', 'active'].map(kind => kind + ': ' + (registration[kind] || {}).state))""")
        self.assertNotEqual(caches, first_caches, f"version B was not kept: the caches are still the first "
                                                  f"version's; the workers: {workers}; asked for: {game.server.requested}")
        print(f"\nCache-Control {cache_control}: the first load after the update was "
              f"{'B' if seen == all_b else 'A'}; caches {first_caches} then {caches}")
        for online, path in ((True, "/index.html"), (False, "/"), (False, "/index.html"), (True, "/")):
            with self.subTest(online=online, path=path):
                if online:
                    serve(version_b)
                else:
                    game.server.close()
                self.open(game, path)
                self.assertEqual(self.version(game), all_b, f"{'online' if online else 'offline'} from {path}")
        self.assertEqual(self.uncaught(game), [])


if __name__ == "__main__":
    import unittest
    unittest.main()
