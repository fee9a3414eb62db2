"""Helpers shared by the art scripts: the game's palette, its fonts and a PNG writer that gives
the same bytes on every run (Pillow adds no time or metadata chunk unless asked to).

Shapes are drawn at SUPER times the size and scaled down, which gives smooth edges with Pillow's
plain (aliased) drawing.
"""
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FONTS = os.path.join(ROOT, "assets", "fonts")
# The display face is drawn into the pictures only: it sits with the sources and is not shipped.
SOURCE_FONTS = os.path.join(ROOT, "assets", "src", "fonts")
SUPER = 4

# One palette for every sprite and screen: an ink for outlines, and the colours named by use.
INK = (28, 22, 30)
CREAM = (255, 246, 222)
GOLD = (255, 200, 40)
GOLD_DARK = (196, 122, 16)
LEAF = (70, 180, 90)
LEAF_DARK = (32, 110, 56)
SKY = (70, 150, 230)
SKY_DARK = (34, 84, 160)
BERRY = (214, 58, 86)
BERRY_DARK = (140, 26, 52)
PLUM = (130, 80, 200)
PLUM_DARK = (76, 40, 130)
SLATE = (104, 110, 126)
SLATE_DARK = (58, 62, 76)
CYAN = (90, 240, 255)
ORANGE = (255, 120, 30)


def display_font(size):
    """The display face of titles, logos and buttons."""
    return ImageFont.truetype(os.path.join(SOURCE_FONTS, "LeagueSpartan-Bold.otf"), size)


def body_font(size):
    """The readable face of body text (the same one the game's labels use)."""
    return ImageFont.truetype(os.path.join(FONTS, "DejaVuSans.ttf"), size)


def save_png(image, folder, name):
    os.makedirs(folder, exist_ok=True)
    image.save(os.path.join(folder, name + ".png"), "PNG", compress_level=9)


def canvas(w, h, colour=(0, 0, 0, 0)):
    """A super-sampled RGBA canvas and its drawing context; finish it with shrink()."""
    image = Image.new("RGBA", (w * SUPER, h * SUPER), colour)
    return image, ImageDraw.Draw(image)


def shrink(image):
    return image.resize((image.width // SUPER, image.height // SUPER), Image.LANCZOS)


def outlined_text(draw, xy, text, font, fill, outline=INK, width=0, anchor="mm"):
    draw.text(xy, text, font=font, fill=fill, anchor=anchor, stroke_width=width,
              stroke_fill=outline)
