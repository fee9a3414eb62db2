#!/usr/bin/env python3
"""Makes the pictures of the play screens: the cockroach's animation frames, the reveal brush, the
six hidden pictures and the default one, the cover under the mask, the damage and extra-life
overlays, the gamepad toggle faces and the extra-life icon.

    python3 tools/art/make_player_art.py        (from the repository root)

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

HIDDEN = 640  # the hidden pictures fill the 640 x 640 unit mask area at one pixel per unit


def out(name):
    return os.path.join(PICTURES, name + ".png")


def clamp8(v):
    return max(0, min(255, int(v)))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(clamp8(a[i] + (b[i] - a[i]) * t) for i in range(3))


def smooth(edge0, edge1, v):
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


# ---------------------------------------------------------------------------------------------
# A 5 x 7 bitmap font for the few words on the overlays.

FONT = {
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
}


def text_lit(text, cell, left, top):
    def lit(x, y):
        cx = (x - left) // cell
        cy = (y - top) // cell
        if cy < 0 or cy >= 7 or cx < 0:
            return False
        i, col = divmod(cx, 6)
        if i >= len(text) or col == 5:
            return False
        return FONT[text[i]][cy][col] == "1"
    return lit


# ---------------------------------------------------------------------------------------------
# The cockroach, seen from above, facing up; three frames of its walk.

def cockroach(name, phase):
    w = h = 64
    cx = 32.0
    shell = (120, 62, 24)
    shell_dark = (70, 34, 12)
    head = (52, 28, 12)
    leg = (40, 22, 10)
    # Leg pairs swing forward and back, the middle pair against the others.
    swing = [4, -4, 0][phase]

    def seg_dist(px, py, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        qx, qy = ax + t * dx, ay + t * dy
        return math.hypot(px - qx, py - qy)

    legs = []
    for side in (-1, 1):
        for k, (y, s) in enumerate(((24, swing), (34, -swing), (44, swing))):
            s = s * side
            reach = 20 if k != 1 else 22
            legs.append((cx + side * 8, y, cx + side * 12, y + 2 + s * 0.5))
            legs.append((cx + side * 12, y + 2 + s * 0.5, cx + side * reach, y + 6 + s))
    antennae = [(cx - 3, 12, cx - 12, 1 + swing * 0.3), (cx + 3, 12, cx + 12, 1 - swing * 0.3)]

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        # Body: an ellipse with a seam down the middle of the wings.
        bx = (px - cx) / 10.5
        by = (py - 36) / 20.0
        body = bx * bx + by * by
        if body <= 1.0:
            if abs(px - cx) < 0.8 and py > 22:
                return shell_dark + (255,)
            light = 1.0 - 0.45 * body - 0.2 * max(0.0, (px - cx) / 10.5)
            return mix(shell_dark, shell, light) + (255,)
        hx = (px - cx) / 6.5
        hy = (py - 15) / 5.0
        if hx * hx + hy * hy <= 1.0:
            return head + (255,)
        for seg in legs:
            if seg_dist(px, py, *seg) < 1.3:
                return leg + (255,)
        for seg in antennae:
            if seg_dist(px, py, *seg) < 0.8:
                return leg + (230,)
        return (0, 0, 0, 0)

    write_png(out(name), w, h, pixel)


# ---------------------------------------------------------------------------------------------
# The brush stamped into the mask: an opaque 32 x 32 square.

def brush():
    write_png(out("reveal_brush"), 32, 32, lambda x, y: (255, 255, 255, 255))


# ---------------------------------------------------------------------------------------------
# Hidden pictures. Each takes (u, v) in 0..1 (v down) and returns (r, g, b).

def hidden(name, shade):
    def pixel(x, y):
        return shade((x + 0.5) / HIDDEN, (y + 0.5) / HIDDEN) + (255,)
    write_png(out(name), HIDDEN, HIDDEN, pixel)


def sunset(u, v):
    sky = mix((255, 140, 60), (250, 220, 120), v * 1.6)
    d = math.hypot(u - 0.5, v - 0.55)
    if d < 0.16:
        sky = mix((255, 250, 200), (255, 210, 90), d / 0.16)
    hill1 = 0.62 + 0.05 * math.sin(u * 7.0 + 1.0)
    hill2 = 0.74 + 0.04 * math.sin(u * 11.0 + 3.0)
    if v > hill2:
        return mix((40, 90, 40), (20, 50, 25), (v - hill2) * 3)
    if v > hill1:
        return mix((90, 70, 110), (60, 50, 90), (v - hill1) * 4)
    return sky


def ocean(u, v):
    if v < 0.35:
        return mix((120, 190, 240), (200, 235, 255), v / 0.35)
    wave = math.sin(u * 40.0 + math.sin(v * 30.0) * 2.0 + v * 60.0)
    base = mix((20, 120, 170), (10, 50, 110), (v - 0.35) / 0.65)
    if wave > 0.85:
        return mix(base, (230, 250, 255), (wave - 0.85) * 5)
    # A small island with one palm.
    ix, iy = (u - 0.72) / 0.12, (v - 0.38) / 0.04
    if ix * ix + iy * iy < 1.0 and v > 0.35:
        return (225, 200, 130)
    return base


def flowers(u, v):
    cells = 5
    fu, fv = u * cells, v * cells
    cu, cv = fu - math.floor(fu) - 0.5, fv - math.floor(fv) - 0.5
    k = int(math.floor(fu)) + 7 * int(math.floor(fv))
    petals = [(230, 80, 120), (250, 200, 60), (150, 100, 220), (250, 130, 50)][k % 4]
    r = math.hypot(cu, cv)
    a = math.atan2(cv, cu)
    edge = 0.28 + 0.12 * math.cos(a * 5 + k)
    if r < 0.09:
        return (250, 230, 120)
    if r < edge:
        return mix(petals, (255, 255, 255), 1 - r / edge * 0.8)
    return mix((110, 190, 90), (70, 150, 70), (cu + cv + 1) / 2)


def night(u, v):
    sky = mix((10, 15, 50), (40, 30, 90), v)
    rng = random.Random(int(u * HIDDEN) * 7919 + int(v * HIDDEN) * 104729)
    if rng.random() < 0.004:
        return (255, 255, 230)
    d = math.hypot(u - 0.7, v - 0.25)
    if d < 0.11 and math.hypot(u - 0.74, v - 0.22) >= 0.09:
        return (250, 240, 190)
    roof = 0.8 - 0.1 * abs(math.sin(u * 9.0))
    if v > roof:
        lit = (int(u * 40) % 3 == 0) and (int(v * 60) % 4 == 1)
        return (240, 210, 90) if lit else (20, 20, 30)
    return sky


def mandala(u, v):
    x, y = u - 0.5, v - 0.5
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    ring = math.cos(r * 60.0)
    spokes = math.cos(a * 12.0)
    t = 0.5 + 0.5 * ring * spokes
    inner = mix((180, 40, 90), (250, 190, 60), t)
    outer = mix((30, 60, 130), (90, 200, 200), t)
    return mix(inner, outer, r * 2.2)


def spiral(u, v):
    x, y = u - 0.5, v - 0.5
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    h = (a / (2 * math.pi) + r * 3.0) % 1.0
    # A rainbow from the hue, brightened toward the centre.
    rgb = []
    for off in (0.0, 1 / 3, 2 / 3):
        c = 0.5 + 0.5 * math.cos(2 * math.pi * (h + off))
        rgb.append(c)
    bright = 1.0 - 0.6 * r
    return tuple(clamp8(255 * (c * bright + (1 - bright) * 0.1)) for c in rgb)


def default_picture(u, v):
    base = mix((70, 110, 160), (150, 190, 220), v)
    # A camera outline in the middle: a rounded body, a lens and a flash.
    x, y = (u - 0.5) * HIDDEN, (v - 0.52) * HIDDEN
    body = abs(x) < 150 and abs(y) < 95
    lens = math.hypot(x, y)
    flash = -130 < x < -80 and -130 < y < -95
    if lens < 55:
        return (240, 245, 250) if lens > 40 else (40, 60, 90)
    if body and lens > 70 or flash:
        return (235, 240, 245)
    return base


# ---------------------------------------------------------------------------------------------
# What shows before the picture is uncovered, and the screen overlays.

def cover():
    def pixel(x, y):
        line = x % 40 < 2 or y % 40 < 2
        c = (70, 72, 80) if line else (38, 40, 46)
        return c + (255,)
    write_png(out("play_cover"), HIDDEN, HIDDEN, pixel)


def overlay_damage():
    w, h = 180, 320  # shown scaled by 4 over the whole 720 x 1280 screen

    def pixel(x, y):
        edge = min(x, w - 1 - x, y, h - 1 - y)
        a = 1.0 - smooth(0, 28, edge)
        return (230, 20, 20, clamp8(180 * a))
    write_png(out("overlay_damage"), w, h, pixel)


def overlay_coin1up():
    w, h = 240, 100
    lit = text_lit("1UP!", 8, 24, 22)

    def pixel(x, y):
        if lit(x, y):
            return (255, 250, 220, 255)
        edge = min(x, w - 1 - x, y, h - 1 - y)
        if edge < 4:
            return (140, 90, 10, 255)
        return mix((250, 200, 40), (220, 150, 20), y / h) + (235,)
    write_png(out("overlay_coin1up"), w, h, pixel)


def joystick_face(name, on):
    w = h = 96
    body = (60, 170, 90) if on else (120, 120, 128)
    dark = (25, 80, 40) if on else (60, 60, 66)

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        r = math.hypot(px - 48, py - 48)
        if r > 46:
            return (0, 0, 0, 0)
        if r > 42:
            return dark + (255,)
        # A pad: two grips and a bar, a cross on the left, two buttons on the right.
        gx = (px - 48) / 34.0
        gy = (py - 50) / 16.0
        pad = gx * gx + gy * gy <= 1.0 or math.hypot(px - 24, py - 60) < 12 or \
            math.hypot(px - 72, py - 60) < 12
        if pad:
            cross = (abs(px - 30) < 2.5 and abs(py - 48) < 8) or (abs(py - 48) < 2.5 and abs(px - 30) < 8)
            button = math.hypot(px - 64, py - 52) < 3.5 or math.hypot(px - 72, py - 44) < 3.5
            if cross or button:
                return dark + (255,)
            return (245, 245, 245, 255)
        if not on and abs((px - 48) - (py - 48)) < 3.5 and r < 40:
            return (200, 40, 40, 255)  # struck through while off
        return body + (255,)
    write_png(out(name), w, h, pixel)


def extra_life_icon():
    w = h = 48

    def pixel(x, y):
        px, py = (x + 0.5 - 24) / 20.0, (y + 0.5 - 26) / 20.0
        # A heart: (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0 with y up.
        yy = -py
        f = (px * px + yy * yy - 1) ** 3 - px * px * yy ** 3
        if f <= 0:
            return mix((250, 90, 110), (190, 30, 60), (py + 1) / 2) + (255,)
        return (0, 0, 0, 0)
    write_png(out("icon_extra_life"), w, h, pixel)


def main():
    os.makedirs(PICTURES, exist_ok=True)
    for phase in range(3):
        cockroach("cockroach_%d" % (phase + 1), phase)
    brush()
    for n, shade in enumerate((sunset, ocean, flowers, night, mandala, spiral), start=1):
        hidden("hidden_stage_%d" % n, shade)
    hidden("content_default", default_picture)
    cover()
    overlay_damage()
    overlay_coin1up()
    joystick_face("button_joystick_on", True)
    joystick_face("button_joystick_off", False)
    extra_life_icon()


if __name__ == "__main__":
    main()
