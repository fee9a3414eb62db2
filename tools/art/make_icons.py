#!/usr/bin/python3
"""Renders the game's icon, drawn once as SVG in assets/src/icon/app_icon.svg, to the PNG sizes
that desktops and browsers ask for, with librsvg's rsvg-convert: one file a size, named after it
(16x16.png ... 512x512.png). The SVG itself is the scalable icon.

    python3 tools/art/make_icons.py [assets/icons]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawing as d  # noqa: E402
from make_sprites import render  # noqa: E402

SOURCE = os.path.join(d.ROOT, "assets", "src", "icon", "app_icon.svg")
# The sizes of the hicolor theme that menus, docks and software centres look up; the browser's
# page takes its icons from the same files.
SIZES = (16, 32, 48, 64, 128, 256, 512)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(d.ROOT, "assets", "icons")
    for size in SIZES:
        d.save_png(render(SOURCE, size), out, "%dx%d" % (size, size))


if __name__ == "__main__":
    main()
