#!/usr/bin/python3
"""Imports the six hidden pictures from Debian's mate-backgrounds package: installs the package
when it is missing, crops each photograph to a square around its subject, scales it to the size
the play field draws and writes it as a JPEG under assets/src/pictures/. The crops are committed,
so that tools/make_assets (and the check that reruns it) never needs the 46 MB package.

    python3 tools/art/import_pictures.py [--out assets/src/pictures]

Running it again gives the same files: the same package version, the same crop boxes, the same
resampling filter and encoder settings, and no metadata.
"""
import argparse
import os
import shutil
import subprocess

from PIL import Image

PACKAGE = "mate-backgrounds"
NATURE = "/usr/share/backgrounds/mate/nature"
SIZE = 640  # the hidden pictures fill the 640 x 640 unit field at one pixel per unit

# stage: (file in the package, square crop box left, top, side), chosen by eye around the subject
CROPS = {
    1: ("LadyBird.jpg", 1180, 260, 1120),     # a ladybird climbing a stem among forget-me-nots
    2: ("TwoWings.jpg", 900, 100, 1460),      # two dandelion seeds
    3: ("RainDrops.jpg", 360, 0, 1200),       # dew drops on a blade of grass
    4: ("Dune.jpg", 315, 0, 1050),            # dune grass by the sea
    5: ("Garden.jpg", 1080, 120, 1440),       # a marigold in a garden
    6: ("YellowFlower.jpg", 960, 0, 1600),    # the heart of a yellow daisy, flush with the right edge
}


def ensure_package():
    if os.path.isdir(NATURE):
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", PACKAGE], check=True,
                   env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


def crop(stage, out):
    name, left, top, side = CROPS[stage]
    with Image.open(os.path.join(NATURE, name)) as src:
        square = src.convert("RGB").crop((left, top, left + side, top + side))
    picture = square.resize((SIZE, SIZE), Image.LANCZOS)
    picture.save(os.path.join(out, "hidden_stage_%d.jpg" % stage), "JPEG", quality=90,
                 optimize=True, progressive=False, subsampling="4:2:0")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "src", "pictures"))
    args = parser.parse_args()
    ensure_package()
    os.makedirs(args.out, exist_ok=True)
    for stage in CROPS:
        crop(stage, args.out)
    shutil.copyfile("/usr/share/doc/%s/copyright" % PACKAGE,
                    os.path.join(args.out, "%s-copyright.txt" % PACKAGE))


if __name__ == "__main__":
    main()
