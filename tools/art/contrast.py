#!/usr/bin/python3
"""Measures how well the uncovered gaps stand out: for each stage, the mean over the field's
pixels of the luma difference (Rec. 709 weights, 0..255) between the cover and the picture, and
the share of pixels where the two differ by less than 40 (where a gap hardly shows).

    python3 tools/art/contrast.py [assets]
"""
import os
import sys

from PIL import Image, ImageChops


def luma(rgb):
    r, g, b = rgb[:3]
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def luma_image(image):
    # Pillow's "L" uses Rec. 601 weights; compute Rec. 709 with a matrix instead.
    return image.convert("RGB").convert("L", (0.2126, 0.7152, 0.0722, 0))


def mean_luma_difference(a, b):
    diff = ImageChops.difference(luma_image(a), luma_image(b))
    hist = diff.histogram()
    return sum(i * n for i, n in enumerate(hist)) / sum(hist)


def faint_share(a, b, below=40):
    hist = ImageChops.difference(luma_image(a), luma_image(b)).histogram()
    return sum(hist[:below]) / sum(hist)


def picture(folder, name):
    for ext in (".png", ".jpg"):
        path = os.path.join(folder, name + ext)
        if os.path.exists(path):
            return Image.open(path).convert("RGB")
    raise SystemExit("no picture " + name + " in " + folder)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else "assets"
    pictures = os.path.join(assets, "pictures")
    print("stage  mean |luma(cover) - luma(picture)|  pixels differing by < 40")
    for stage in range(1, 7):
        cov = picture(pictures, "play_cover_%d" % stage)
        pic = picture(pictures, "hidden_stage_%d" % stage)
        print("%5d  %34.1f  %23.1f %%" % (stage, mean_luma_difference(cov, pic),
                                            100 * faint_share(cov, pic)))


if __name__ == "__main__":
    main()
