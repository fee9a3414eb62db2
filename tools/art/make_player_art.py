#!/usr/bin/python3
"""Makes the play screens' pictures that are not sprites of the field, drawn with Pillow: the
reveal brush, the default picture (a camera, shown until the player picks a photo), the damage and
extra-life overlays and the gamepad toggle faces.

    python3 tools/art/make_player_art.py [assets/pictures]

The output is the same on every run.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawing as d  # noqa: E402

U = d.SUPER


def brush():
    # The brush stamped into the mask: an opaque 32 x 32 square.
    return Image.new("RGBA", (32, 32), (255, 255, 255, 255))


def default_picture():
    size = 640
    image = Image.new("RGBA", (size, size))
    draw = ImageDraw.Draw(image)
    for y in range(size):
        t = y / (size - 1)
        draw.line((0, y, size, y), fill=tuple(int(a + (b - a) * t) for a, b in zip(d.SKY_DARK, d.SKY)))
    big, draw = d.canvas(size, size)
    c = size * U // 2
    draw.rounded_rectangle((c - 170 * U, c - 100 * U, c + 170 * U, c + 120 * U), radius=36 * U,
                           fill=d.CREAM, outline=d.INK, width=8 * U)
    draw.rounded_rectangle((c - 140 * U, c - 136 * U, c - 70 * U, c - 100 * U), radius=10 * U,
                           fill=d.CREAM, outline=d.INK, width=8 * U)
    for r, fill in ((80, d.INK), (64, d.SLATE_DARK), (40, d.SKY_DARK)):
        draw.ellipse((c - r * U, c + 10 * U - r * U, c + r * U, c + 10 * U + r * U), fill=fill)
    draw.ellipse((c - 22 * U, c - 14 * U, c - 6 * U, c + 2 * U), fill=d.CREAM)
    small = d.shrink(big)
    image.alpha_composite(small)
    return image


def overlay_damage():
    # Shown scaled by 4 over the screen: a red glow at the edges, clear in the middle.
    w, h = 180, 320
    mask = Image.new("L", (w, h), 180)
    ImageDraw.Draw(mask).rounded_rectangle((24, 24, w - 24, h - 24), radius=30, fill=0)
    mask = mask.filter(ImageFilter.GaussianBlur(12))
    image = Image.new("RGBA", (w, h), d.BERRY + (0,))
    image.putalpha(mask)
    return image


def overlay_coin1up():
    w, h = 240, 100
    image, draw = d.canvas(w, h)
    draw.rounded_rectangle((3 * U, 3 * U, (w - 3) * U, (h - 3) * U), radius=30 * U, fill=d.GOLD,
                           outline=d.INK, width=5 * U)
    draw.rounded_rectangle((12 * U, 10 * U, (w - 12) * U, 38 * U), radius=14 * U,
                           fill=(255, 228, 120))
    d.outlined_text(draw, (w * U / 2, h * U / 2 + 4 * U), "1UP!", d.display_font(66 * U), d.CREAM,
                    width=4 * U)
    return d.shrink(image)


def joystick_face(on):
    size = 96
    body, dark = (d.LEAF, d.LEAF_DARK) if on else (d.SLATE, d.SLATE_DARK)
    image, draw = d.canvas(size, size)
    c = size * U // 2
    draw.ellipse((2 * U, 2 * U, (size - 2) * U, (size - 2) * U), fill=d.INK)
    draw.ellipse((5 * U, 5 * U, (size - 5) * U, (size - 5) * U), fill=body)
    # A pad: a rounded bar with two grips, a cross on the left and two buttons on the right.
    draw.rounded_rectangle((16 * U, 36 * U, 80 * U, 62 * U), radius=13 * U, fill=d.CREAM,
                           outline=d.INK, width=3 * U)
    for gx in (24, 72):
        draw.ellipse(((gx - 11) * U, 46 * U, (gx + 11) * U, 70 * U), fill=d.CREAM, outline=d.INK,
                     width=3 * U)
    draw.rounded_rectangle((14 * U, 38 * U, 82 * U, 60 * U), radius=11 * U, fill=d.CREAM)
    draw.rectangle((27 * U, 41 * U, 31 * U, 55 * U), fill=dark)
    draw.rectangle((22 * U, 46 * U, 36 * U, 50 * U), fill=dark)
    for bx, by in ((64, 51), (72, 44)):
        draw.ellipse(((bx - 4) * U, (by - 4) * U, (bx + 4) * U, (by + 4) * U), fill=d.BERRY)
    if not on:  # struck through while off
        draw.line((22 * U, 22 * U, 74 * U, 74 * U), fill=d.BERRY, width=7 * U)
    return d.shrink(image)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(d.ROOT, "assets", "pictures")
    d.save_png(brush(), out, "reveal_brush")
    d.save_png(default_picture(), out, "content_default")
    d.save_png(overlay_damage(), out, "overlay_damage")
    d.save_png(overlay_coin1up(), out, "overlay_coin1up")
    d.save_png(joystick_face(True), out, "button_joystick_on")
    d.save_png(joystick_face(False), out, "button_joystick_off")


if __name__ == "__main__":
    main()
