#!/usr/bin/python3
"""Spectrogram sheets to look at the sounds: one of every clip in the assets folder, and one of a
recorded minute of stage 1 (a WAV written by check_sounds.py --write-mix). sox draws each
spectrogram, ImageMagick's montage lays them out.

    tools/audio/spectrograms.py --assets assets --out build/spectrograms [--mix FILE]"""

import argparse
import glob
import os
import subprocess
import tempfile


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

    # Each loop's last second followed by its first: a click or a hiccup at the join would show as
    # a vertical line or a gap in the middle of its picture.
    joins = []
    with tempfile.TemporaryDirectory() as tmp:
        for path in sorted(glob.glob(os.path.join(args.assets, "sounds", "*.ogg"))):
            name = os.path.splitext(os.path.basename(path))[0]
            end, start, join = (os.path.join(tmp, name + p) for p in ("_end.wav", "_start.wav", ".wav"))
            subprocess.run(["sox", "-R", path, end, "trim", "-1"], check=True)
            subprocess.run(["sox", "-R", path, start, "trim", "0", "1"], check=True)
            subprocess.run(["sox", "-R", end, start, join], check=True)
            png = os.path.join(args.out, name + "_join.png")
            spectrogram(join, png, name + ": last second, then the first", 800)
            joins.append(png)
    if joins:
        sheet = os.path.join(args.out, "loop_joins.png")
        subprocess.run(["montage", *joins, "-tile", "1x", "-geometry", "+4+4", sheet], check=True)
        print(sheet)

    if args.mix:
        minute = os.path.join(args.out, "minute.png")
        spectrogram(args.mix, minute, "one minute of Stage1, mixed at the game's volumes", 1600, 513)
        print(minute)


if __name__ == "__main__":
    main()
