#!/usr/bin/env python3
"""Writes the page's service worker for the files as built: the cache is named after their
contents, and each file is listed with the SHA-256 of its bytes, so that a new version is a
new cache and a file of another version is never kept with it.
Run as: PageServiceWorker.py TEMPLATE FOLDER FILE... (writes FOLDER/service-worker.js)
"""
import hashlib
import json
import os
import sys


def main(arguments):
    if len(arguments) < 3:
        sys.exit("usage: PageServiceWorker.py TEMPLATE FOLDER FILE...")
    template, folder, names = arguments[0], arguments[1], arguments[2:]
    files = {}
    for name in names:
        with open(os.path.join(folder, name), "rb") as file:
            files[name] = hashlib.sha256(file.read()).hexdigest()
    listed = json.dumps(files, indent=2)
    version = hashlib.sha256(listed.encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as file:
        worker = file.read().replace("@GLINTORB_PAGE_VERSION@", version).replace("@GLINTORB_PAGE_FILES@", listed)
    output = os.path.join(folder, "service-worker.js")
    with open(output + ".tmp", "w", encoding="utf-8") as file:
        file.write(worker)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main(sys.argv[1:])
