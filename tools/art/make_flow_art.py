#!/usr/bin/env python3
"""Makes the simple pictures of the title, stage-select, game-over and share screens and of the
play screens' buttons. (The sounds are made by tools/audio.)

    python3 tools/art/make_flow_art.py        (from the repository root)

Pictures go to assets/pictures/. The output is the same on every run.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PICTURES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "pictures")

# ---------------------------------------------------------------------------------------------
# A 5 x 7 bitmap font for the words on the buttons.

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    " ": ["00000"] * 7,
}


def text_mask(text, cell):
    """Returns (width, height, lit(x, y)) for `text` drawn with square dots of `cell` pixels."""
    glyphs = [FONT[c] for c in text]
    width = (len(glyphs) * 6 - 1) * cell
    height = 7 * cell

    def lit(x, y):
        if x < 0 or y < 0 or x >= width or y >= height:
            return False
        col, row = x // cell, y // cell
        g, gx = divmod(col, 6)
        return gx < 5 and glyphs[g][row][gx] == "1"

    return width, height, lit


# ---------------------------------------------------------------------------------------------
# Shapes

def rounded_box(w, h, r):
    def inside(x, y):
        cx = min(max(x + 0.5, r), w - r)
        cy = min(max(y + 0.5, r), h - r)
        return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r
    return inside


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def button(name, w, h, colour, text=None, icon=None, cell=None):
    """A rounded button with a darker rim, a vertical shade and a white word or icon on it."""
    box = rounded_box(w, h, min(w, h) * 0.25)
    inner = rounded_box(w - 12, h - 12, min(w, h) * 0.25 - 6)
    dark = mix(colour, (0, 0, 0), 0.45)
    light = mix(colour, (255, 255, 255), 0.25)
    label = None
    if text:
        c = cell or max(2, min((w - 40) // (len(text) * 6), (h - 30) // 7))
        tw, th, lit = text_mask(text, c)
        ox, oy = (w - tw) // 2, (h - th) // 2
        label = lambda x, y: lit(x - ox, y - oy)  # noqa: E731
    elif icon:
        label = icon(w, h)

    def pixel(x, y):
        if not box(x, y):
            return (0, 0, 0, 0)
        if not inner(x - 6, y - 6):
            return dark + (255,)
        if label and label(x, y):
            return (255, 255, 255, 255)
        return mix(light, colour, y / h) + (255,)

    write_png(os.path.join(PICTURES, name + ".png"), w, h, pixel)


def icon_triangle(w, h):
    cx, cy, s = w / 2, h / 2, min(w, h) * 0.28
    return lambda x, y: (x >= cx - s * 0.8 and abs(y - cy) <= (cx + s - x) * 0.6)


def icon_bars(w, h):
    cx, cy, s = w / 2, h / 2, min(w, h) * 0.28
    return lambda x, y: abs(y - cy) <= s and (s * 0.25 <= abs(x - cx) <= s * 0.7)


def icon_speaker(on):
    def make(w, h):
        cx, cy, s = w * 0.42, h / 2, min(w, h) * 0.3

        def lit(x, y):
            body = cx - s <= x <= cx - s * 0.4 and abs(y - cy) <= s * 0.35
            cone = cx - s * 0.4 <= x <= cx + s * 0.2 and abs(y - cy) <= s * 0.35 + (x - cx + s * 0.4) * 1.1
            if body or cone:
                return True
            dx, dy = x - (cx + s * 0.2), y - cy
            d = math.hypot(dx, dy)
            if on:
                return dx > 0 and abs(dy) < dx * 1.2 and (abs(d - s * 0.6) < s * 0.1 or abs(d - s * 0.95) < s * 0.1)
            # a cross where the waves would be
            ex, ey = x - (cx + s * 0.85), y - cy
            return abs(ex) <= s * 0.45 and abs(ey) <= s * 0.45 and (abs(ex - ey) < s * 0.12 or abs(ex + ey) < s * 0.12)
        return lit
    return make


def stage_face(name, colour, digit):
    """A square stage button: the stage number, or a padlock for a locked stage."""
    w = h = 160
    box = rounded_box(w, h, 32)
    inner = rounded_box(w - 12, h - 12, 26)
    dark = mix(colour, (0, 0, 0), 0.45)
    if digit:
        tw, th, lit = text_mask(digit, 12)
        ox, oy = (w - tw) // 2, (h - th) // 2
        label = lambda x, y: lit(x - ox, y - oy)  # noqa: E731
    else:
        def label(x, y):
            shackle = abs(math.hypot(x - 80, y - 70) - 24) < 6 and y < 70
            body = 46 <= x <= 114 and 68 <= y <= 118
            hole = math.hypot(x - 80, y - 90) < 7
            return (shackle or body) and not hole

    def pixel(x, y):
        if not box(x, y):
            return (0, 0, 0, 0)
        if not inner(x - 6, y - 6):
            return dark + (255,)
        if label(x, y):
            return (255, 255, 255, 255)
        return mix(mix(colour, (255, 255, 255), 0.25), colour, y / h) + (255,)

    write_png(os.path.join(PICTURES, name + ".png"), w, h, pixel)


def background(name, top, bottom, dots):
    """A small vertical gradient with a sprinkle of dots, stretched over the screen."""
    w, h = 90, 160
    rnd = random.Random(name)
    spots = {(rnd.randrange(w), rnd.randrange(h)) for _ in range(dots)}

    def pixel(x, y):
        c = mix(top, bottom, y / (h - 1))
        if (x, y) in spots:
            c = mix(c, (255, 255, 255), 0.35)
        return c + (255,)

    write_png(os.path.join(PICTURES, name + ".png"), w, h, pixel)


def banner(name, text, colour):
    """A word in big dots with a dark outline, on a transparent ground."""
    cell = 10
    tw, th, lit = text_mask(text, cell)
    w, h = tw + 24, th + 24

    def near(x, y):
        return any(lit(x - 12 + dx, y - 12 + dy) for dx in (-6, 0, 6) for dy in (-6, 0, 6))

    def pixel(x, y):
        if lit(x - 12, y - 12):
            return mix(colour, (255, 255, 255), 0.3 * (y / h)) + (255,)
        if near(x, y):
            return (30, 20, 10, 255)
        return (0, 0, 0, 0)

    write_png(os.path.join(PICTURES, name + ".png"), w, h, pixel)


def make_pictures():
    os.makedirs(PICTURES, exist_ok=True)
    green, red, blue, orange, purple, grey = (60, 170, 80), (200, 70, 60), (60, 120, 200), \
        (230, 140, 40), (140, 80, 190), (110, 110, 120)
    button("button_play", 360, 120, green, "PLAY")
    button("button_close", 360, 120, red, "CLOSE")
    button("button_restart", 360, 120, green, "RESTART")
    button("button_share", 360, 120, blue, "SHARE")
    button("button_back", 240, 96, grey, "BACK")
    button("button_reward", 360, 120, orange, "+1 LIFE")
    button("button_sound_on", 112, 112, blue, icon=icon_speaker(True))
    button("button_sound_off", 112, 112, grey, icon=icon_speaker(False))
    button("button_pause_game", 112, 112, purple, icon=icon_bars)
    button("button_play_game", 112, 112, green, icon=icon_triangle)
    stage_face("stage_locked", grey, None)
    stage_colours = [(70, 160, 90), (60, 140, 190), (200, 150, 40), (190, 90, 60), (150, 80, 180),
                     (200, 60, 110)]
    for n, c in enumerate(stage_colours, start=1):
        stage_face("stage_%d" % n, c, str(n))
    background("bg_title", (40, 30, 20), (120, 80, 40), 120)
    background("bg_stage", (20, 40, 60), (60, 110, 140), 80)
    background("bg_over", (50, 10, 20), (20, 10, 30), 60)
    background("bg_share", (20, 50, 40), (40, 100, 80), 60)
    banner("title_logo", "ROACH", (230, 160, 60))
    banner("title_logo_reveal", "REVEAL", (240, 220, 120))
    banner("over_logo", "GAME OVER", (230, 80, 70))


if __name__ == "__main__":
    make_pictures()
