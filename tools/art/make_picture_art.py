#!/usr/bin/python3
"""Makes the pictures that come from the six hidden photographs: the hidden pictures themselves,
each stage's cover, the stage-select faces (a blurred thumbnail of the picture, or a lock) and
the menu backgrounds.
Prints the contrast between each cover and its picture.

    python3 tools/art/make_picture_art.py [assets/pictures]

The photographs are the crops in assets/src/pictures (tools/art/import_pictures.py makes them
from Debian's mate-backgrounds). The output is the same on every run.
"""
import math
import os
import shutil
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageOps

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawing as d  # noqa: E402
from contrast import luma, mean_luma_difference  # noqa: E402

SOURCES = os.path.join(d.ROOT, "assets", "src", "pictures")
SIZE = 640
STAGES = range(1, 7)


def source(stage):
    return os.path.join(SOURCES, "hidden_stage_%d.jpg" % stage)


# ---------------------------------------------------------------------------------------------
# Covers. Each stage has a pattern of its own in a tone of its picture's main colour, so the cover
# hints at the picture without showing it. The tone is dark over a light picture and pale over a
# picture with large dark parts, whichever leaves the uncovered gaps further from the cover in
# luma (tools/art/contrast.py measures it).

def tone(picture, target_luma):
    """The picture's mean colour, its saturation raised and scaled to the given luma."""
    r, g, b = picture.resize((1, 1), Image.BOX).getpixel((0, 0))
    m = (r + g + b) / 3
    r, g, b = (max(0.0, m + (c - m) * 1.6) for c in (r, g, b))
    k = target_luma / max(1.0, luma((r, g, b)))
    return tuple(max(0, min(255, int(c * k))) for c in (r, g, b))


def pale(picture):
    """A pale tint of the picture's main colour: most of the way to cream."""
    return tuple(int(c + (w - c) * 0.75) for c, w in zip(tone(picture, 110), d.CREAM))


def lighter(c, f):
    return tuple(min(255, int(v * f)) for v in c)


def pattern_spots(draw, s, base, mark):
    # Staggered round spots, like a ladybird's back.
    step = 80 * s
    for row in range(10):
        for col in range(10):
            x = col * step + (step // 2 if row % 2 else 0)
            y = row * step
            r = 22 * s
            draw.ellipse((x - r, y - r, x + r, y + r), fill=mark)


def pattern_rays(draw, s, base, mark):
    # Fine rays from one corner, like the threads of a seed head.
    cx, cy = 0, SIZE * s
    for k in range(0, 90, 4):
        a = math.radians(k + 1)
        draw.line((cx, cy, cx + math.cos(a) * 1000 * s, cy - math.sin(a) * 1000 * s), fill=mark,
                  width=6 * s)


def pattern_hexes(draw, s, base, mark):
    # A honeycomb of outlined cells.
    r = 40 * s
    w = math.sqrt(3) * r
    for row in range(-1, 12):
        for col in range(-1, 12):
            cx = col * w + (w / 2 if row % 2 else 0)
            cy = row * 1.5 * r
            pts = [(cx + r * math.cos(math.radians(60 * i + 30)),
                    cy + r * math.sin(math.radians(60 * i + 30))) for i in range(6)]
            draw.polygon(pts, outline=mark, width=5 * s)


def pattern_stripes(draw, s, base, mark):
    # Diagonal bands, like grass bent by the wind.
    for k in range(-SIZE, SIZE * 2, 64):
        x = k * s
        draw.polygon([(x, 0), (x + 28 * s, 0), (x + 28 * s - SIZE * s // 2, SIZE * s),
                      (x - SIZE * s // 2, SIZE * s)], fill=mark)


def pattern_scales(draw, s, base, mark):
    # Overlapping arcs, like petals laid in rows.
    r = 40 * s
    for row in range(-1, 18):
        for col in range(-1, 10):
            cx = col * 2 * r + (r if row % 2 else 0)
            cy = row * r
            draw.arc((cx - r, cy - r, cx + r, cy + r), 0, 180, fill=mark, width=6 * s)


def pattern_checks(draw, s, base, mark):
    # Rounded tiles on a grid, like the florets at a daisy's heart.
    step = 64 * s
    for row in range(11):
        for col in range(11):
            if (row + col) % 2:
                continue
            x, y = col * step, row * step
            draw.rounded_rectangle((x + 6 * s, y + 6 * s, x + step - 6 * s, y + step - 6 * s),
                                   radius=14 * s, fill=mark)


PATTERNS = {1: pattern_spots, 2: pattern_rays, 3: pattern_hexes, 4: pattern_stripes,
            5: pattern_scales, 6: pattern_checks}
DARK_LUMA = 32
PALE_COVERS = {2, 3, 5}  # seed heads on bright blur, dew on a lit leaf, a dark red marigold


def cover(stage, picture):
    if stage in PALE_COVERS:
        base = pale(picture)
        mark = lighter(base, 0.84)
    else:
        base = tone(picture, DARK_LUMA)
        mark = lighter(base, 2.0)
    s = 2
    image = Image.new("RGB", (SIZE * s, SIZE * s), base)
    PATTERNS[stage](ImageDraw.Draw(image), s, base, mark)
    return image.resize((SIZE, SIZE), Image.LANCZOS).convert("RGBA")


# ---------------------------------------------------------------------------------------------
# Stage-select faces.

FACE = 160


def face_frame(inner):
    """A rounded face with the ink outline of every button around `inner` (FACE x FACE, RGB)."""
    image, draw = d.canvas(FACE, FACE)
    big = inner.resize((FACE * d.SUPER, FACE * d.SUPER), Image.LANCZOS).convert("RGBA")
    mask = Image.new("L", big.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((4 * d.SUPER, 4 * d.SUPER, (FACE - 4) * d.SUPER,
                                            (FACE - 4) * d.SUPER), radius=28 * d.SUPER, fill=255)
    image.paste(big, (0, 0), mask)
    draw.rounded_rectangle((3 * d.SUPER, 3 * d.SUPER, (FACE - 3) * d.SUPER, (FACE - 3) * d.SUPER),
                           radius=28 * d.SUPER, outline=d.INK, width=6 * d.SUPER)
    return image, draw


def stage_face(stage, picture):
    thumb = picture.resize((FACE, FACE), Image.LANCZOS).filter(ImageFilter.GaussianBlur(3))
    image, draw = face_frame(thumb)
    c = FACE * d.SUPER // 2
    r = 44 * d.SUPER
    draw.ellipse((c - r, c - r, c + r, c + r), fill=d.INK + (200,))
    d.outlined_text(draw, (c, c + 4 * d.SUPER), str(stage), d.display_font(64 * d.SUPER), d.CREAM)
    return d.shrink(image)


def locked_face():
    inner = Image.new("RGB", (FACE, FACE), d.SLATE_DARK)
    image, draw = face_frame(inner)
    u = d.SUPER
    draw.arc((52 * u, 36 * u, 108 * u, 96 * u), 180, 360, fill=d.CREAM, width=12 * u)
    draw.line((58 * u, 66 * u, 58 * u, 80 * u), fill=d.CREAM, width=12 * u)
    draw.line((102 * u, 66 * u, 102 * u, 80 * u), fill=d.CREAM, width=12 * u)
    draw.rounded_rectangle((40 * u, 76 * u, 120 * u, 128 * u), radius=10 * u, fill=d.CREAM)
    draw.ellipse((72 * u, 90 * u, 88 * u, 106 * u), fill=d.SLATE_DARK)
    draw.rectangle((77 * u, 100 * u, 83 * u, 116 * u), fill=d.SLATE_DARK)
    return d.shrink(image)


# ---------------------------------------------------------------------------------------------
# Menu backgrounds at the full 720 x 1280: a tall strip of a picture, blurred and darkened so that
# the buttons and words over it read, with a darker rim.

BACKGROUNDS = {"bg_title": (1, 140), "bg_stage": (4, 200), "bg_over": (5, 120), "bg_share": (3, 160)}


def background(picture, left):
    strip = picture.crop((left, 0, left + 360, 640)).resize((720, 1280), Image.BICUBIC)
    strip = strip.filter(ImageFilter.GaussianBlur(14))
    shade = Image.new("L", (720, 1280), 0)
    ImageDraw.Draw(shade).rounded_rectangle((40, 40, 680, 1240), radius=120, fill=120)
    shade = shade.filter(ImageFilter.GaussianBlur(60))
    dark = Image.blend(strip, Image.new("RGB", strip.size, d.INK), 0.72)
    light = Image.blend(strip, Image.new("RGB", strip.size, d.INK), 0.55)
    return Image.composite(light, dark, shade).convert("RGBA")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(d.ROOT, "assets", "pictures")
    os.makedirs(out, exist_ok=True)
    for stage in STAGES:
        # The hidden picture is the committed crop itself: re-encoding would only lose detail.
        shutil.copyfile(source(stage), os.path.join(out, "hidden_stage_%d.jpg" % stage))
        with Image.open(source(stage)) as f:
            picture = f.convert("RGB")
        cov = cover(stage, picture)
        d.save_png(cov, out, "play_cover_%d" % stage)
        d.save_png(stage_face(stage, picture), out, "stage_%d" % stage)
        print("stage %d: mean luma difference cover/picture %.1f" %
              (stage, mean_luma_difference(cov, picture)), file=sys.stderr)
    d.save_png(locked_face(), out, "stage_locked")
    for name, (stage, left) in BACKGROUNDS.items():
        with Image.open(source(stage)) as f:
            d.save_png(background(f.convert("RGB"), left), out, name)


if __name__ == "__main__":
    main()
