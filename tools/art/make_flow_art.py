#!/usr/bin/python3
"""Makes the pictures of the screens around play, drawn with Pillow: the buttons (words in the
display font, or an icon), the logos, the play screen's HUD panel and picture frame, the hand of
the first-play hint and the reveal's sparkle.

    python3 tools/art/make_flow_art.py [assets/pictures]

The output is the same on every run.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawing as d  # noqa: E402

U = d.SUPER


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def button_base(w, h, colour, dark):
    """A rounded button: ink outline, a darker lower lip and a lighter top, like a pressable key."""
    image, draw = d.canvas(w, h)
    r = min(w, h) * 0.3 * U
    draw.rounded_rectangle((2 * U, 2 * U, (w - 2) * U, (h - 2) * U), radius=r, fill=d.INK)
    draw.rounded_rectangle((5 * U, 5 * U, (w - 5) * U, (h - 5) * U), radius=r - 3 * U, fill=dark)
    draw.rounded_rectangle((5 * U, 5 * U, (w - 5) * U, (h - 11) * U), radius=r - 3 * U, fill=colour)
    shine = mix(colour, (255, 255, 255), 0.3)
    draw.rounded_rectangle((14 * U, 9 * U, (w - 14) * U, (h * 0.36) * U), radius=r * 0.6, fill=shine)
    return image, draw


def word_button(w, h, colour, dark, word):
    image, draw = button_base(w, h, colour, dark)
    size = int(min(h * 0.46, (w - 60) / max(1, len(word)) * 1.6)) * U
    d.outlined_text(draw, (w * U / 2, (h - 4) * U / 2), word, d.display_font(size), d.CREAM,
                    width=3 * U)
    return d.shrink(image)


def icon_button(size, colour, dark, icon):
    image, draw = button_base(size, size, colour, dark)
    icon(draw, size * U / 2, (size - 6) * U / 2, size * 0.3 * U)
    return d.shrink(image)


def icon_play(draw, cx, cy, s):
    pts = [(cx - s * 0.7, cy - s), (cx + s, cy), (cx - s * 0.7, cy + s)]
    draw.polygon(pts, fill=d.CREAM, outline=d.INK, width=3 * U)


def icon_pause(draw, cx, cy, s):
    for x in (cx - s * 0.65, cx + s * 0.2):
        draw.rounded_rectangle((x, cy - s, x + s * 0.45, cy + s), radius=s * 0.12, fill=d.CREAM,
                               outline=d.INK, width=3 * U)


def speaker(draw, cx, cy, s):
    pts = [(cx - s, cy - s * 0.35), (cx - s * 0.5, cy - s * 0.35), (cx + s * 0.1, cy - s),
           (cx + s * 0.1, cy + s), (cx - s * 0.5, cy + s * 0.35), (cx - s, cy + s * 0.35)]
    draw.polygon(pts, fill=d.CREAM, outline=d.INK, width=3 * U)


def icon_sound_on(draw, cx, cy, s):
    speaker(draw, cx - s * 0.25, cy, s)
    for r in (0.55, 0.95):
        box = (cx - r * s, cy - r * s, cx + r * s, cy + r * s)
        draw.arc(tuple(v + (s * 0.35 if i % 2 == 0 else 0) for i, v in enumerate(box)), -50, 50,
                 fill=d.CREAM, width=int(s * 0.16))


def icon_sound_off(draw, cx, cy, s):
    speaker(draw, cx - s * 0.25, cy, s)
    x = cx + s * 0.6
    for a, b in (((x - s * 0.35, cy - s * 0.35), (x + s * 0.35, cy + s * 0.35)),
                 ((x - s * 0.35, cy + s * 0.35), (x + s * 0.35, cy - s * 0.35))):
        draw.line((a, b), fill=d.BERRY, width=int(s * 0.2))


def hint_hand(size=96):
    """The first-play hint's hand: a pointing finger on a fingertip's trace of a drag, so that the
    moving picture reads as "press and slide"."""
    image, draw = d.canvas(size, size)
    u = size * U / 96.0

    def box(x0, y0, x1, y1):
        return (x0 * u, y0 * u, x1 * u, y1 * u)

    for x in (10, 22):  # the drag's trace beside the hand
        draw.rounded_rectangle(box(x, 40, x + 6, 70), radius=3 * u, fill=d.GOLD + (200,))
    outline = 3 * u
    draw.rounded_rectangle(box(36, 6, 54, 58), radius=9 * u, fill=d.CREAM, outline=d.INK,
                           width=int(outline))  # the pointing finger
    draw.rounded_rectangle(box(30, 44, 82, 90), radius=16 * u, fill=d.CREAM, outline=d.INK,
                           width=int(outline))  # the palm and the folded fingers
    draw.ellipse(box(22, 50, 42, 74), fill=d.CREAM, outline=d.INK, width=int(outline))  # thumb
    draw.rectangle(box(39, 44, 51, 60), fill=d.CREAM)  # the finger runs into the palm
    for y in (58, 70):  # the folded fingers' creases
        draw.line((56 * u, y * u, 76 * u, y * u), fill=d.INK, width=int(2 * u))
    return d.shrink(image)


def sparkle(size=48):
    """A four-pointed twinkle for the reveal: gold with a cream heart."""
    image, draw = d.canvas(size, size)
    c = size * U / 2
    for reach, waist, colour in ((0.5, 0.12, d.GOLD), (0.3, 0.07, d.CREAM)):
        r, w = size * U * reach, size * U * waist
        draw.polygon([(c, c - r), (c + w, c - w), (c + r, c), (c + w, c + w), (c, c + r),
                      (c - w, c + w), (c - r, c), (c - w, c - w)], fill=colour)
    return d.shrink(image)


def logo(text, fill, size, shadow=d.INK):
    """A word in the display font with a thick ink outline and a drop shadow."""
    font = d.display_font(size * U)
    left, top, right, bottom = font.getbbox(text, stroke_width=6 * U)
    w, h = (right - left) // U + 16, (bottom - top) // U + 20
    image, draw = d.canvas(w, h)
    x, y = 8 * U - left, 6 * U - top
    draw.text((x + 4 * U, y + 7 * U), text, font=font, fill=shadow + (160,), stroke_width=6 * U,
              stroke_fill=shadow + (160,))
    draw.text((x, y), text, font=font, fill=fill, stroke_width=6 * U, stroke_fill=d.INK)
    return d.shrink(image)


# ---------------------------------------------------------------------------------------------
# The play screen. The field's picture is the 640 x 640 square at the screen's centre, framed by a
# mat that is drawn on the field behind everything that moves there. The HUD picture, drawn on the
# canvas over the field, is opaque above and below the 720 x 720 square of picture and mat, so
# that enemies and shots leaving the field pass under the HUD instead of over the score.

SCREEN_W, SCREEN_H, FIELD, MAT = 720, 1280, 640, 720


def play_screen():
    s = 2
    w, h = SCREEN_W * s, SCREEN_H * s
    image = Image.new("RGBA", (w, h), d.INK + (255,))
    draw = ImageDraw.Draw(image)
    for y in range(0, h, 4 * s):  # a faint vertical shade, darker toward the bottom
        draw.rectangle((0, y, w, y + 4 * s), fill=mix((48, 40, 56), (22, 18, 26), y / h) + (255,))
    top, bottom = (SCREEN_H - MAT) // 2 * s, (SCREEN_H + MAT) // 2 * s
    for box in ((14 * s, 14 * s, w - 14 * s, top - 14 * s), (14 * s, bottom + 14 * s, w - 14 * s, h - 14 * s)):
        draw.rounded_rectangle(box, radius=28 * s, fill=(60, 52, 72, 255),
                               outline=(92, 82, 108, 255), width=3 * s)
    image = image.resize((SCREEN_W, SCREEN_H), Image.LANCZOS)
    # The window is cut after scaling so that its edge is exact.
    image.paste(Image.new("RGBA", (MAT, MAT), (0, 0, 0, 0)), (0, (SCREEN_H - MAT) // 2))
    return image


def play_frame():
    """The mat around the picture: dark wood with a gold rim, clear where the picture is."""
    s = 2
    size = MAT * s
    image = Image.new("RGBA", (size, size), (58, 40, 30, 255))
    draw = ImageDraw.Draw(image)
    for k in range(0, size, 6 * s):  # fine grain
        draw.line((0, k, size, k + 3 * s), fill=(66, 46, 34, 255), width=2 * s)
    draw.rectangle((0, 0, size - 1, size - 1), outline=d.INK + (255,), width=4 * s)
    inset = (MAT - FIELD) // 2 * s
    for grow, colour in ((12, d.INK), (9, d.GOLD_DARK), (6, d.GOLD), (3, d.INK)):
        g = grow * s
        draw.rectangle((inset - g, inset - g, size - inset + g - 1, size - inset + g - 1),
                       fill=colour + (255,))
    image = image.resize((MAT, MAT), Image.LANCZOS)
    edge = (MAT - FIELD) // 2
    image.paste(Image.new("RGBA", (FIELD, FIELD), (0, 0, 0, 0)), (edge, edge))
    return image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(d.ROOT, "assets", "pictures")
    words = {
        "button_play": (360, 120, d.LEAF, d.LEAF_DARK, "PLAY"),
        "button_close": (360, 120, d.BERRY, d.BERRY_DARK, "CLOSE"),
        "button_restart": (360, 120, d.LEAF, d.LEAF_DARK, "RESTART"),
        "button_retry": (360, 120, d.ORANGE, d.GOLD_DARK, "RETRY"),
        "button_share": (360, 120, d.SKY, d.SKY_DARK, "SHARE"),
        "button_save": (360, 120, d.PLUM, d.PLUM_DARK, "SAVE"),
        "button_back": (240, 96, d.SLATE, d.SLATE_DARK, "BACK"),
        "button_gallery": (240, 96, d.SKY, d.SKY_DARK, "GALLERY"),
        "button_next_lap": (360, 120, d.LEAF, d.LEAF_DARK, "NEXT LAP"),
        "button_reward": (360, 120, d.ORANGE, d.GOLD_DARK, "+1 LIFE"),
    }
    for name, (w, h, colour, dark, word) in words.items():
        d.save_png(word_button(w, h, colour, dark, word), out, name)
    icons = {
        "button_sound_on": (d.SKY, d.SKY_DARK, icon_sound_on),
        "button_sound_off": (d.SLATE, d.SLATE_DARK, icon_sound_off),
        "button_pause_game": (d.PLUM, d.PLUM_DARK, icon_pause),
        "button_play_game": (d.LEAF, d.LEAF_DARK, icon_play),
    }
    for name, (colour, dark, icon) in icons.items():
        d.save_png(icon_button(112, colour, dark, icon), out, name)
    d.save_png(logo("ROACH", d.GOLD, 120), out, "title_logo")
    d.save_png(logo("REVEAL", d.CREAM, 104), out, "title_logo_reveal")
    d.save_png(logo("GAME OVER", d.BERRY, 96), out, "over_logo")
    d.save_png(logo("SELECT STAGE", d.GOLD, 64), out, "stage_title")
    d.save_png(play_screen(), out, "play_screen")
    d.save_png(play_frame(), out, "play_frame")
    d.save_png(hint_hand(), out, "hint_hand")
    d.save_png(sparkle(), out, "sparkle")


if __name__ == "__main__":
    main()
