#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1 as a strict static server would: every response
carries the Content-Security-Policy the page must run under. Prints the address, then serves
until stopped. Usage: page-server.py FOLDER [PORT] (port 0, the default, takes a free one)."""
import functools
import http.server
import sys

POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript'}

    def end_headers(self):
        self.send_header('Content-Security-Policy', POLICY)
        # Every load sees the files as built: the service worker keeps its own copy anyway.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    handler = functools.partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
