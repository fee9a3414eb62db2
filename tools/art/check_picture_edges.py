#!/usr/bin/python3
"""Fails when a hidden picture has a dark edge: a row or column along its border whose mean luma
(Rec. 709, 0..255) is under 16, the mark of a crop box that ran past its photograph.

    python3 tools/art/check_picture_edges.py [assets/pictures]
"""
import glob
import os
import sys

from PIL import Image

from contrast import luma_image

DARKEST_EDGE = 16  # of 255; the pictures' darkest real edge is far above it


def edge_means(path):
    with Image.open(path) as picture:
        gray = luma_image(picture)
    width, height = gray.size
    pixels = gray.load()
    rows = {"top row": [(x, 0) for x in range(width)],
            "bottom row": [(x, height - 1) for x in range(width)],
            "left column": [(0, y) for y in range(height)],
            "right column": [(width - 1, y) for y in range(height)]}
    return {edge: sum(pixels[p] for p in points) / len(points) for edge, points in rows.items()}


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "pictures")
    paths = sorted(glob.glob(os.path.join(folder, "hidden_stage_*.jpg")))
    if not paths:
        print("no hidden pictures in %s" % folder, file=sys.stderr)
        return 1
    failed = 0
    for path in paths:
        for edge, mean in edge_means(path).items():
            if mean < DARKEST_EDGE:
                print("%s: %s has mean luma %.1f, under %d: crop inside the photograph"
                      % (os.path.basename(path), edge, mean, DARKEST_EDGE), file=sys.stderr)
                failed = 1
    if not failed:
        print("picture edges: all %d hidden pictures clear" % len(paths))
    return failed


if __name__ == "__main__":
    sys.exit(main())
