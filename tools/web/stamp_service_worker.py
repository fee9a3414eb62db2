#!/usr/bin/python3
"""Writes the browser build's service worker, FOLDER/sw.js: the page's files of FOLDER with the
SHA-256 of each, a cache name made from them, the small files to keep on installing, then the
worker's code (app/web/service_worker.js). Any change of any file gives a new worker and a new
cache.

    tools/web/stamp_service_worker.py FOLDER
"""
import hashlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CODE = os.path.join(HERE, "..", "..", "app", "web", "service_worker.js")
WORKER = "sw.js"
# Kept as they are fetched, when the page asks for them: the large part of the download.
FETCHED = ("roach-reveal.js", "roach-reveal.wasm", "roach-reveal.data")


def files(folder):
    found = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            rel = os.path.relpath(path, folder).replace(os.sep, "/")
            if rel != WORKER:
                with open(path, "rb") as f:
                    found[rel] = hashlib.sha256(f.read()).hexdigest()
    return dict(sorted(found.items()))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    digests = files(folder)
    build = hashlib.sha256(json.dumps(digests).encode()).hexdigest()[:16]
    shell = [name for name in digests if name not in FETCHED]
    with open(CODE) as f:
        code = f.read()
    with open(os.path.join(folder, WORKER), "w") as out:
        out.write("// Made by tools/web/stamp_service_worker.py for one build.\n")
        out.write("var FILES = %s;\n" % json.dumps(digests, indent=1))
        out.write("var CACHE = 'roach-reveal-%s';\n" % build)
        out.write("var SHELL = %s;\n" % json.dumps(shell))
        out.write(code)


if __name__ == "__main__":
    main()
