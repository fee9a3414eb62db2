"""Draws the simple pictures of the field: obstacle, point, both enemies, the enemy block, the item
and both bullets. Enemies and blocks face -x (left), the way they travel unmirrored.

    python3 tools/art/make_field_art.py [assets/pictures]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import write_png  # noqa: E402

CLEAR = (0, 0, 0, 0)


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def shade(color, f):
    r, g, b, a = color
    return (min(255, int(r * f)), min(255, int(g * f)), min(255, int(b * f)), a)


def obstacle(x, y):
    # A rough rock: a disc with a lumpy rim and a lit upper-left.
    cx = cy = 32
    ang = math.atan2(y - cy, x - cx)
    rim = 28 + 2.5 * math.sin(5 * ang) + 1.5 * math.cos(9 * ang)
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    if d > rim:
        return CLEAR
    light = 1.25 - 0.5 * ((x - 12) ** 2 + (y - 12) ** 2) ** 0.5 / 45
    base = (120, 92, 70, 255)
    if d > rim - 2:
        return shade(base, 0.55)
    return shade(base, light)


def point(x, y):
    # A gold five-pointed star.
    cx = cy = 24
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    ang = math.atan2(dy, dx) + math.pi / 2
    k = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
    r = 10 + 12 * abs(1 - 2 * k) ** 1.6
    d = math.hypot(dx, dy)
    if d > r:
        return CLEAR
    return (255, 214, 40, 255) if d < r - 2 else (200, 140, 20, 255)


def beetle(body, legs_up):
    def pixel(x, y):
        # Head on the left: the enemy faces -x.
        if inside_ellipse(x, y, 14, 32, 9, 9):
            if inside_ellipse(x, y, 10, 28, 2.5, 2.5) or inside_ellipse(x, y, 10, 36, 2.5, 2.5):
                return (255, 255, 255, 255)
            return shade(body, 0.7)
        if inside_ellipse(x, y, 38, 32, 22, 16):
            if abs(y + 0.5 - 32) < 1:
                return shade(body, 0.5)
            return shade(body, 1.15 - (abs(y - 32) / 40))
        # Three legs a side, swinging between frames.
        for lx in (24, 36, 48):
            off = 3 if legs_up else -3
            for side in (-1, 1):
                ly0 = 32 + side * 15
                ly1 = 32 + side * 27
                if min(ly0, ly1) <= y <= max(ly0, ly1):
                    t = (y - ly0) / (ly1 - ly0)
                    if abs(x - (lx + off * t)) < 1.5:
                        return (40, 30, 30, 255)
        return CLEAR
    return pixel


def spiky(body, spikes_out):
    def pixel(x, y):
        cx = cy = 32
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        d = math.hypot(dx, dy)
        ang = math.atan2(dy, dx)
        reach = 20 + (8 if spikes_out else 5) * max(0.0, math.cos(8 * ang)) ** 4
        if d > reach:
            return CLEAR
        if inside_ellipse(x, y, 22, 27, 3, 3) or inside_ellipse(x, y, 22, 37, 3, 3):
            return (255, 240, 120, 255)
        return shade(body, 1.2 - d / 40)
    return pixel


def block(glow):
    def pixel(x, y):
        if x < 2 or y < 2 or x > 61 or y > 61:
            return CLEAR
        edge = x < 6 or y < 6 or x > 57 or y > 57
        if edge:
            return (70, 74, 90, 255)
        # Bricks, offset row by row, and an arrow pointing left (the way the block faces).
        row = (y - 6) // 13
        if (y - 6) % 13 == 0 or (x - 6 + (row % 2) * 13) % 26 == 0:
            return (90, 94, 110, 255)
        if abs(y + 0.5 - 32) < (x - 12) * 0.8 and 12 < x < 34:
            return (230, 80, 60, 255) if glow else (170, 60, 50, 255)
        return (140, 146, 165, 255)
    return pixel


def item(big):
    def pixel(x, y):
        # A green cross in a white disc that pulses between frames.
        r = 26 if big else 23
        if not inside_ellipse(x, y, 32, 32, r, r):
            return CLEAR
        if abs(x + 0.5 - 32) < 7 or abs(y + 0.5 - 32) < 7:
            if abs(x + 0.5 - 32) < r - 6 and abs(y + 0.5 - 32) < r - 6:
                return (40, 190, 80, 255)
        if not inside_ellipse(x, y, 32, 32, r - 2, r - 2):
            return (40, 150, 70, 255)
        return (245, 250, 245, 255)
    return pixel


def bullet(core, rim):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
        if d > 12:
            return CLEAR
        return core if d < 7 else rim
    return pixel


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("assets", "pictures")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "field_obstacle": (64, 64, obstacle),
        "field_point": (48, 48, point),
        "enemy1_1": (64, 64, beetle((200, 50, 50, 255), True)),
        "enemy1_2": (64, 64, beetle((200, 50, 50, 255), False)),
        "enemy2_1": (64, 64, spiky((150, 60, 200, 255), True)),
        "enemy2_2": (64, 64, spiky((150, 60, 200, 255), False)),
        "enemy_block_1": (64, 64, block(True)),
        "enemy_block_2": (64, 64, block(False)),
        "item_1": (64, 64, item(True)),
        "item_2": (64, 64, item(False)),
        "bullet_player": (32, 32, bullet((220, 255, 255, 255), (40, 200, 230, 255))),
        "bullet_enemy": (32, 32, bullet((255, 240, 200, 255), (240, 110, 30, 255))),
    }
    for name, (w, h, pixel) in pictures.items():
        write_png(os.path.join(out, name + ".png"), w, h, pixel)


if __name__ == "__main__":
    main()
