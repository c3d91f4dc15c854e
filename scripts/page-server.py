#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1 as a strict static server would: every response
carries the Content-Security-Policy the page must run under. Prints the address, then serves
until stopped. Usage: page-server.py FOLDER [PORT] (port 0, the default, takes a free one).
The browser tests serve the page through page_handler() too, so both run under one policy."""
import functools
import http.server
import sys

POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"
TYPES = {'.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
         '.js': 'text/javascript', '.json': 'application/json'}


def page_handler(folder, policy=POLICY, cache_control='no-cache', types=None, on_get=None):
    """A request handler for the folder: every answer with the policy and the Cache-Control
    given (either left out when None); on_get(path) is called before each GET is answered."""

    class PageHandler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES, **(types or {})}

        def end_headers(self):
            if policy:
                self.send_header('Content-Security-Policy', policy)
            if cache_control:
                self.send_header('Cache-Control', cache_control)
            super().end_headers()

        def do_GET(self):
            if on_get:
                on_get(self.path)
            super().do_GET()

        def log_message(self, format, *args):
            pass

    return functools.partial(PageHandler, directory=folder)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    # Every load sees the files as built: the service worker keeps its own copy anyway.
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), page_handler(folder)) as server:
        print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
