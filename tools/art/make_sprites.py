#!/usr/bin/python3
"""Renders the sprites drawn as SVG in assets/src/sprites/, and the house ads of the simulated ad
network in assets/src/ads/, to PNG with librsvg's rsvg-convert, at
the size each SVG gives (one SVG unit is one pixel, so every sprite has the same outline weight).
The PNG is written again through Pillow, so it carries pixels only and no metadata.

    python3 tools/art/make_sprites.py [assets/pictures]
"""
import glob
import io
import os
import subprocess
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawing as d  # noqa: E402

SOURCES = os.path.join(d.ROOT, "assets", "src", "sprites")
ADS = os.path.join(d.ROOT, "assets", "src", "ads")


def render(svg, width=None):
    command = ["rsvg-convert", "--format=png"]
    if width:
        command += ["--width=%d" % width, "--keep-aspect-ratio"]
    png = subprocess.run(command + [svg], check=True, capture_output=True).stdout
    with Image.open(io.BytesIO(png)) as image:
        return image.convert("RGBA")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(d.ROOT, "assets", "pictures")
    for svg in sorted(glob.glob(os.path.join(SOURCES, "*.svg")) + glob.glob(os.path.join(ADS, "*.svg"))):
        name = os.path.splitext(os.path.basename(svg))[0]
        d.save_png(render(svg), out, name)


if __name__ == "__main__":
    main()
