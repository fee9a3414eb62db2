#!/usr/bin/python3
"""Renders the game's icon, drawn once as SVG in assets/src/icon/app_icon.svg, to the PNG sizes
that desktops and browsers ask for, with librsvg's rsvg-convert: one file a size, named after it
(16x16.png ... 512x512.png). The SVG itself is the scalable icon. maskable.png is the installed web
app's icon that a phone cuts to its own shape: the icon inside the middle circle that every mask
keeps, on a square of the tile's colour.

    python3 tools/art/make_icons.py [assets/icons]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawing as d  # noqa: E402
from PIL import Image  # noqa: E402
from make_sprites import render  # noqa: E402

SOURCE = os.path.join(d.ROOT, "assets", "src", "icon", "app_icon.svg")
# The sizes of the hicolor theme that menus, docks and software centres look up; the browser's
# page takes its icons from the same files (192 and 512 for an installed web app).
SIZES = (16, 32, 48, 64, 128, 192, 256, 512)
MASKABLE_SIZE = 512
# Every mask keeps the middle circle of 80 % of the side. The icon's rounded tile reaches 0.563 of
# the icon's side from its centre (at the corners' arcs), so at 0.7 of the side it stays inside.
MASKABLE_ICON = 0.7
TILE_COLOUR = (0x4c, 0x28, 0x86, 255)


def maskable():
    inner = int(MASKABLE_SIZE * MASKABLE_ICON)
    image = Image.new("RGBA", (MASKABLE_SIZE, MASKABLE_SIZE), TILE_COLOUR)
    icon = render(SOURCE, inner)
    offset = (MASKABLE_SIZE - inner) // 2
    image.alpha_composite(icon, (offset, offset))
    return image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(d.ROOT, "assets", "icons")
    for size in SIZES:
        d.save_png(render(SOURCE, size), out, "%dx%d" % (size, size))
    d.save_png(maskable(), out, "maskable")


if __name__ == "__main__":
    main()
