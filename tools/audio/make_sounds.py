#!/usr/bin/python3
"""Generator step of tools/make_assets: synthesises the game's sound effects and music into
OUT/sounds (effects as 16-bit WAV, music as Ogg Vorbis loops, all 44.1 kHz mono), each mastered
to its band in mastering.py."""

import argparse
import os
import sys

import numpy as np

import dsp
import effects
import mastering
import sequencer
import soxio
import tracks

# Fixed seeds and Ogg stream serials: the same bytes on every run.
SEEDS = {
    "sound_attack": 11, "sound_hit": 12, "sound_orb": 13, "sound_button": 14, "sound_dead": 15,
    "sound_clear": 16, "music_title": 21, "music_play": 22, "music_over": 23,
}
SERIALS = {"music_title": 0x52520001, "music_play": 0x52520002, "music_over": 0x52520003}


def master(name, x):
    """Scales a clip so that its figure lands where the generator aims inside its band."""
    band = mastering.BY_CLIP[name]
    level = dsp.peak_db(x) if band.figure == "peak" else dsp.rms_db(x)
    y = x * 10 ** ((band.clip_target() - level) / 20)
    if dsp.peak_db(y) > -0.3:
        sys.exit(f"{name}: mastered to {band.figure} {band.clip_target():.1f} dBFS it clips "
                 f"(peak {dsp.peak_db(y):.1f} dBFS)")
    return y


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="the assets folder to write into")
    args = parser.parse_args()
    folder = os.path.join(args.out, "sounds")
    os.makedirs(folder, exist_ok=True)

    for name, make in effects.EFFECTS.items():
        clip = master(name, dsp.fade_in(make(np.random.default_rng(SEEDS[name])), 0.001))
        soxio.write_wav(clip, os.path.join(folder, name + ".wav"))

    for track in tracks.TRACKS:
        loop = master(track.name, sequencer.render(track, SEEDS[track.name]))
        soxio.write_ogg(loop, os.path.join(folder, track.name + ".ogg"), SERIALS[track.name])


if __name__ == "__main__":
    main()
