#!/usr/bin/python3
"""The sound check: prints every clip's mastering figure as heard at its play volume, the loop
points of the music, and the figures of one minute of stage 1 (a scripted headless run with the
built-in player, its plays and stops rebuilt into one mix at the game's volumes). Exits non-zero
when a figure leaves its band."""

import argparse
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

import dsp
import mastering
import soxio
import tracks
from dsp import RATE

FRAME_RATE = 40
MINUTE_FRAMES = 2400


def clip_file(assets, name):
    for ext in (".wav", ".ogg"):
        path = os.path.join(assets, "sounds", name + ext)
        if os.path.isfile(path):
            return path
    return None


def file_rate(path):
    return int(subprocess.run(["soxi", "-r", path], check=True, capture_output=True,
                              text=True).stdout.strip())


class Report:
    def __init__(self):
        self.failures = []

    def line(self, ok, text):
        print(("ok    " if ok else "FAIL  ") + text)
        if not ok:
            self.failures.append(text)


def check_clips(assets, report):
    clips = {}
    print(f"{'clip':14} {'figure':6} {'clip':>9} {'volume':>8} {'heard':>9}   band")
    for band in mastering.BANDS:
        path = clip_file(assets, band.clip)
        if not path:
            report.line(False, f"{band.clip}: no file in {assets}/sounds")
            continue
        x = soxio.read(path)
        clips[band.clip] = x
        level = dsp.peak_db(x) if band.figure == "peak" else dsp.rms_db(x)
        heard = level + mastering.gain_db(band.volume)
        ok = abs(heard - band.target) <= band.tolerance and file_rate(path) == RATE
        report.line(ok, f"{band.clip:14} {band.figure:6} {level:7.1f}dB {mastering.gain_db(band.volume):6.1f}dB "
                        f"{heard:7.1f}dB   {band.target:.0f} ± {band.tolerance:.0f}, "
                        f"{file_rate(path)} Hz, {len(x) / RATE:.2f} s")
    return clips


def check_loops(clips, report):
    """The end of each track runs into its start: the step from the last sample to the first is no
    larger than the track's ordinary steps, and the loop lasts a whole number of bars."""
    for track in tracks.TRACKS:
        x = clips.get(track.name)
        if x is None:
            continue
        steps = np.abs(np.diff(x))
        join = abs(x[0] - x[-1])
        ordinary = float(np.percentile(steps, 99.9))
        # The steps on either side of the join, over 1.5 ms.
        around = float(max(steps[:64].max(), steps[-64:].max()))
        bars = len(x) / (16 * track.step_samples)
        ok = (join <= ordinary and join <= around and len(x) == track.loop_samples
              and len(x) / RATE >= 30)
        report.line(ok, f"{track.name:14} loop {len(x)} samples = {bars:g} bars of {track.bpm} bpm "
                        f"({len(x) / RATE:.2f} s); last {x[-1]:+.5f} -> first {x[0]:+.5f}, step "
                        f"{join:.5f} (steps beside the join up to {around:.5f}; 99.9 % of all "
                        f"steps under {ordinary:.5f})")


def record_minute(game, scene, frames, extra=()):
    """The plays and stops of a headless run with the built-in player."""
    with tempfile.TemporaryDirectory() as tmp:
        events = os.path.join(tmp, "events.jsonl")
        subprocess.run([game, "--headless", "--scene", scene, "--autoplay", "--frames", str(frames),
                        "--data-dir", os.path.join(tmp, "data"), "--audio-events", events, *extra],
                       check=True, stdout=subprocess.DEVNULL)
        with open(events) as f:
            return [json.loads(line) for line in f]


def mix_events(events, clips, frames):
    """Every channel's clip from its play to its stop (or its end, or the end of the run), looped
    where it loops, at the mixer's gain for its volume."""
    total = int(round(frames * RATE / FRAME_RATE))
    out = np.zeros(total)
    playing = {}

    def end(channel, at):
        if channel not in playing:
            return
        clip, start, loop, gain = playing.pop(channel)
        length = at - start
        if loop:
            reps = -(-length // len(clip))
            part = np.tile(clip, reps)[:length]
        else:
            part = clip[:length]
        out[start:start + len(part)] += gain * part

    for e in events:
        at = min(int(round(e["frame"] * RATE / FRAME_RATE)), total)
        end(e["channel"], at)
        if e["event"] == "play":
            clip = clips.get(e["clip"])
            if clip is None:
                raise SystemExit(f"the run played {e['clip']!r}, which has no band")
            playing[e["channel"]] = (clip, at, e["loop"], mastering.heard_gain(e["volume"]))
    for channel in list(playing):
        end(channel, total)
    return out


def describe_run(title, events, mix):
    plays = {}
    for e in events:
        if e["event"] == "play":
            plays[e["clip"]] = plays.get(e["clip"], 0) + 1
    stops = [e["frame"] for e in events if e["event"] == "stop"]
    print(f"{title}: peak {dsp.peak_db(mix):.1f} dBFS, RMS {dsp.rms_db(mix):.1f} dBFS; plays " +
          ", ".join(f"{k} {v}" for k, v in sorted(plays.items())) +
          (f"; first stop at frame {stops[0]}" if stops else ""))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--game", required=True, help="the roach-reveal executable")
    parser.add_argument("--write-mix", help="also write the mixed minute as a WAV file")
    args = parser.parse_args()

    report = Report()
    clips = check_clips(args.assets, report)
    check_loops(clips, report)

    events = record_minute(args.game, "Stage1", MINUTE_FRAMES)
    mix = mix_events(events, clips, MINUTE_FRAMES)
    describe_run("one minute of Stage1 with --autoplay", events, mix)
    # For comparison only: the built-in player with lives to spare plays the whole minute, with no
    # game over and the silence after it.
    spared = record_minute(args.game, "Stage1", MINUTE_FRAMES, ["--set", "COIN1UP=99"])
    describe_run("for comparison, the same with 99 extra lives", spared,
                 mix_events(spared, clips, MINUTE_FRAMES))
    peak, rms = dsp.peak_db(mix), dsp.rms_db(mix)
    target, tolerance = mastering.MIX_RMS
    report.line(peak <= mastering.MIX_PEAK_MAX, f"whole mix peak {peak:.1f} dBFS (at most {mastering.MIX_PEAK_MAX:.0f})")
    report.line(abs(rms - target) <= tolerance, f"whole mix RMS  {rms:.1f} dBFS ({target:.0f} ± {tolerance:.0f})")
    if args.write_mix:
        soxio.write_wav(mix, args.write_mix)

    if report.failures:
        print(f"{len(report.failures)} figure(s) out of band")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
