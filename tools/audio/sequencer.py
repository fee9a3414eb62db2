"""A small step sequencer: renders a track's note data (see tracks.py) into one seamless loop.

Time is counted in sixteenth-note steps, 16 to a bar. Every note, tail and echo is placed on a
circle the length of the loop, and filters and reverb run circularly, so that what sounds past the
end is heard at the start and the loop joins without a click."""

from dataclasses import dataclass, field
import re

import numpy as np

import dsp
import instruments as inst
from dsp import RATE

STEPS_PER_BAR = 16
_PITCH = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
# Chord qualities: intervals of the degrees 1, 3, 5 and 8 above the root.
_QUALITIES = {"": (0, 4, 7, 12), "m": (0, 3, 7, 12)}


def midi_of(name):
    """'C5' -> 72, 'F#4' -> 66, 'Bb3' -> 58."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError(f"not a note: {name!r}")
    accidental = {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + _PITCH[m.group(1)] + accidental


def chord_of(name):
    """'Am' -> (root pitch class, intervals of its degrees 1, 3, 5, 8)."""
    m = re.fullmatch(r"([A-G])([#b]?)(m?)", name)
    if not m:
        raise ValueError(f"not a chord: {name!r}")
    root = _PITCH[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return root, _QUALITIES[m.group(3)]


def tokens(text):
    """'E5:2 -:2 G5:4' -> [('E5', 2), ('-', 2), ('G5', 4)]."""
    out = []
    for tok in text.split():
        what, steps = tok.rsplit(":", 1)
        out.append((what, int(steps)))
    return out


@dataclass
class Track:
    name: str
    bpm: int
    chords: str                 # one chord a bar
    melody: str                 # NOTE:STEPS tokens over the whole loop; '-' rests
    bass: str                   # DEGREE:STEPS tokens of one bar, played over every chord
    drums: dict                 # voice -> list of 16-step bar patterns, cycled over the bars
    lead: str                   # "square", "saw" or "flute"
    bass_voice: str             # "round", "saw" or "soft"
    bass_octave: int = 2
    comp: str = ""              # x:STEPS tokens of one bar where the chord is struck
    comp_octave: int = 4
    pad: bool = False
    levels: dict = field(default_factory=dict)
    reverb: tuple = (1.6, 0.35, 0.18)  # length s, decay s, send
    gate: float = 0.85          # share of a note's steps that it is held

    @property
    def bars(self):
        return len(self.chords.split())

    @property
    def step_samples(self):
        step = RATE * 60 / self.bpm / 4
        if step != int(step):
            raise ValueError(f"{self.name}: {self.bpm} bpm puts steps between samples")
        return int(step)

    @property
    def loop_samples(self):
        return self.bars * STEPS_PER_BAR * self.step_samples


def _check_bars(track, what, steps):
    if steps != track.bars * STEPS_PER_BAR:
        raise ValueError(f"{track.name}: {what} lasts {steps} steps, not {track.bars} bars")


def _melody(track, rng):
    out = np.zeros(track.loop_samples)
    step = track.step_samples
    at = 0
    for what, steps in tokens(track.melody):
        if what != "-":
            held = steps * step * track.gate / RATE
            midi = midi_of(what)
            if track.lead == "square":
                note = inst.lead_square(midi, held)
            elif track.lead == "saw":
                note = inst.lead_saw(midi, held)
            else:
                note = inst.lead_flute(rng, midi, held)
            dsp.place(out, note, at * step)
        at += steps
    _check_bars(track, "the melody", at)
    return out


def _chord_notes(name, octave, degrees=(1, 3, 5)):
    root, intervals = chord_of(name)
    base = 12 * (octave + 1) + root
    index = {1: 0, 3: 1, 5: 2, 8: 3}
    return [base + intervals[index[d]] for d in degrees]


def _bass(track):
    out = np.zeros(track.loop_samples)
    step = track.step_samples
    pattern = tokens(track.bass)
    _check_bars(track, "the bass bar", sum(s for _, s in pattern) * track.bars)
    voice = {"round": inst.bass_round, "saw": inst.bass_saw, "soft": inst.bass_soft}[track.bass_voice]
    for bar, chord in enumerate(track.chords.split()):
        at = bar * STEPS_PER_BAR
        for what, steps in pattern:
            if what != "-":
                midi = _chord_notes(chord, track.bass_octave, (int(what),))[0]
                dsp.place(out, voice(midi, steps * step * track.gate / RATE), at * step)
            at += steps
    return out


def _comp(track):
    out = np.zeros(track.loop_samples)
    if not track.comp:
        return out
    step = track.step_samples
    pattern = tokens(track.comp)
    for bar, chord in enumerate(track.chords.split()):
        at = bar * STEPS_PER_BAR
        notes = _chord_notes(chord, track.comp_octave)
        for what, steps in pattern:
            if what != "-":
                dsp.place(out, inst.comp_bell(notes, steps * step / RATE), at * step)
            at += steps
    return out


def _pad(track):
    out = np.zeros(track.loop_samples)
    if not track.pad:
        return out
    bar_samples = STEPS_PER_BAR * track.step_samples
    for bar, chord in enumerate(track.chords.split()):
        notes = _chord_notes(chord, 3, (1, 5, 8)) + [_chord_notes(chord, 4, (3,))[0]]
        dsp.place(out, inst.pad(notes, 0.95 * bar_samples / RATE), bar * bar_samples)
    return out


def _drums(track, rng):
    out = np.zeros(track.loop_samples)
    step = track.step_samples
    hits = {
        "kick": inst.kick(rng), "snare": inst.snare(rng), "hat": inst.hat(rng),
        "open": inst.hat(rng, open_=True), "rim": 0.5 * inst.snare(rng, brightness=0.5),
        "soft_kick": 0.7 * inst.kick(rng, weight=1.6),
    }
    for voice, bars in track.drums.items():
        for bar in range(track.bars):
            pattern = bars[bar % len(bars)]
            if len(pattern) != STEPS_PER_BAR:
                raise ValueError(f"{track.name}: a {voice} bar of {len(pattern)} steps")
            for i, mark in enumerate(pattern):
                if mark == ".":
                    continue
                # Accents: 'X' loud, 'x' normal, 'g' a ghost note.
                level = {"X": 1.0, "x": 0.75, "g": 0.35}[mark]
                if voice == "hat" and i % 4:
                    level *= 0.8
                dsp.place(out, level * hits[voice], (bar * STEPS_PER_BAR + i) * step)
    return out


def render(track, seed):
    """The track as one loop of float samples, unmastered."""
    rng = np.random.default_rng(seed)
    stems = {
        "melody": _melody(track, rng),
        "bass": _bass(track),
        "comp": _comp(track),
        "pad": _pad(track),
        "drums": _drums(track, rng),
    }
    mix = sum(track.levels.get(k, 1.0) * v for k, v in stems.items())
    length, decay, send = track.reverb
    wet = dsp.convolve(mix, dsp.room(rng, length, decay), circular=True)
    mix = mix + send * wet
    # Rumble below the bass and hiss above the hats, circularly, so nothing wraps badly.
    return dsp.filtered(mix, low=30, high=15000, circular=True)
