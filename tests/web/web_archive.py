#!/usr/bin/env python3
"""The page's zip as it goes out: one folder, and in it a README on serving the folder with
the MIME type, the policy the page runs under and HTTPS for install and offline play, and a
service worker that lists every other file of the page with the digest of its bytes there.
Usage: web_archive.py CMAKE BUILD_DIR ARCHIVE PAGE_SERVER"""
import hashlib
import json
import os
import re
import subprocess
import sys
import zipfile


def main(cmake, build_dir, archive, page_server):
    subprocess.run([cmake, "--build", build_dir, "--target", "web_archive"], check=True, stdout=subprocess.DEVNULL)
    with open(page_server, encoding="utf-8") as server:
        policy = re.search(r'^POLICY = "(.*)"$', server.read(), re.M).group(1)
    folder = os.path.basename(archive)[:-len(".zip")]
    with zipfile.ZipFile(archive) as package:
        names = package.namelist()
        outside = [name for name in names if not name.startswith(folder + "/")]
        readme = f"{folder}/README.txt"
        if readme not in names:
            return f"the zip holds no {readme}: {names}"
        text = package.read(readme).decode("utf-8")
        worker = package.read(f"{folder}/service-worker.js").decode("utf-8")
        listed = json.loads(re.search(r"const FILES = (\{.*?\});", worker, re.S).group(1))
        page = {name[len(folder) + 1:]: hashlib.sha256(package.read(name)).hexdigest() for name in names
                if name.startswith(folder + "/") and name not in (readme, f"{folder}/service-worker.js")}
    problems = [f"members outside {folder}/: {outside}"] if outside else []
    if listed != page:
        wrong = sorted(name for name in set(listed) | set(page) if listed.get(name) != page.get(name))
        problems.append(f"the service worker does not list the zip's page files as they are: {wrong}")
    for needed, why in (("application/wasm", "the .wasm files' MIME type"),
                        (f"Content-Security-Policy: {policy}", "the policy the page runs under"),
                        ("HTTPS", "HTTPS"), ("install", "installing the app"), ("offline", "offline play")):
        if needed not in text:
            problems.append(f"the README does not give {why} ({needed!r})")
    return "\n".join(problems) or None


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
