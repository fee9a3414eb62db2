#!/usr/bin/python3
"""Spectrogram sheets to look at the sounds: one of every clip in the assets folder, and one of a
recorded minute of stage 1 (a WAV written by check_sounds.py --write-mix). sox draws each
spectrogram, ImageMagick's montage lays them out.

    tools/audio/spectrograms.py --assets assets --out build/spectrograms [--mix FILE]"""

import argparse
import glob
import os
import subprocess


def spectrogram(path, png, title, width, height=257):
    subprocess.run(["sox", "-R", path, "-n", "remix", "-", "spectrogram", "-x", str(width),
                    "-y", str(height), "-z", "90", "-t", title, "-o", png], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--mix", help="a recorded minute to draw on a sheet of its own")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    pngs = []
    for path in sorted(glob.glob(os.path.join(args.assets, "sounds", "*"))):
        name = os.path.splitext(os.path.basename(path))[0]
        png = os.path.join(args.out, name + ".png")
        # Short effects get a wide picture of their few hundred milliseconds as well.
        spectrogram(path, png, name, 600)
        pngs.append(png)
    sheet = os.path.join(args.out, "clips.png")
    subprocess.run(["montage", *pngs, "-tile", "3x", "-geometry", "+4+4", sheet], check=True)
    print(sheet)

    if args.mix:
        minute = os.path.join(args.out, "minute.png")
        spectrogram(args.mix, minute, "one minute of Stage1, mixed at the game's volumes", 1600, 513)
        print(minute)


if __name__ == "__main__":
    main()
