"""The game's sound effects, each built from envelopes, pitch sweeps, filtered noise and layers.
Every function returns an unmastered clip; make_sounds.py sets its level."""

import numpy as np

import dsp
from dsp import RATE, samples, seconds


def attack(rng):
    """The cockroach's shot, five a second: a light, bright "pew" falling from 1.9 kHz, short
    enough that consecutive shots never overlap, dense so that it carries at its low volume."""
    n = samples(0.11)
    t = seconds(n)
    freq = 480 + 1420 * np.exp(-t / 0.028)
    body = dsp.additive(freq, dsp.square_weights(9))
    sub = np.sin(dsp.phase_of(freq / 2))
    env = np.minimum(t / 0.0015, 1.0) * np.exp(-t / 0.05)
    tick = dsp.filtered(dsp.noise(rng, n), low=3000) * np.exp(-t / 0.004)
    x = (0.8 * body + 0.45 * sub) * env + 0.5 * tick
    # Saturated for density, then the fizz that the saturation adds above 10 kHz taken off.
    x = dsp.filtered(np.tanh(2.2 * x), high=10000, order=3)
    return dsp.fade_out(x, 0.012)


def hit(rng):
    """A punchy hit: a low thump that drops in pitch, a burst of band-passed noise and a click."""
    n = samples(0.3)
    t = seconds(n)
    thump = np.sin(dsp.phase_of(52 + 190 * np.exp(-t / 0.022))) * dsp.decay(n, 0.08, 0.001)
    crunch = dsp.filtered(dsp.noise(rng, n), low=700, high=4500) * dsp.decay(n, 0.035, 0.0005)
    grit = dsp.additive(np.full(n, 130.0), dsp.square_weights(15)) * dsp.decay(n, 0.045)
    click = dsp.filtered(dsp.noise(rng, n), low=2500) * np.exp(-t / 0.0015)
    x = 1.0 * thump + 0.7 * crunch + 0.25 * grit + 0.5 * click
    x = np.tanh(1.6 * x)
    return dsp.fade_out(x, 0.03)


def _bell(n, hz, length):
    """A small struck bell: inharmonic partials, the higher ones dying first."""
    t = seconds(n)
    x = np.zeros(n)
    for ratio, level, time in ((1.0, 1.0, 1.0), (2.76, 0.45, 0.45), (5.4, 0.22, 0.22),
                               (8.93, 0.1, 0.12)):
        if ratio * hz < 18000:
            x += level * np.sin(2 * np.pi * ratio * hz * t) * np.exp(-t / (length * time))
    return x * np.minimum(t / 0.001, 1.0)


def orb(rng):
    """A sparkle for the orb: a quick rising arpeggio of bells over a glitter of high noise
    grains."""
    n = samples(0.62)
    x = np.zeros(n)
    for i, midi in enumerate((88, 92, 95, 100, 104)):  # E6 G#6 B6 E7 G#7
        start = samples(0.045 * i)
        x[start:] += (1.0 - 0.1 * i) * _bell(n - start, dsp.note_hz(midi), 0.22)
    grains = np.zeros(n)
    for _ in range(40):
        at = int(rng.integers(0, samples(0.42)))
        k = samples(0.006)
        grains[at:at + k] += rng.uniform(0.3, 1.0) * np.hanning(k)[: len(grains[at:at + k])]
    glitter = dsp.filtered(dsp.noise(rng, n), low=7000) * dsp.filtered(grains, high=400) * 6
    x = x + 0.35 * glitter * np.exp(-seconds(n) / 0.25)
    return dsp.fade_out(x, 0.08)


def button(rng):
    """A soft click for buttons: a short, rounded tick with no sharp top."""
    n = samples(0.06)
    t = seconds(n)
    tone = np.sin(2 * np.pi * 1250 * t) * dsp.decay(n, 0.009, 0.0008)
    overtone = np.sin(2 * np.pi * 2600 * t) * dsp.decay(n, 0.004, 0.0005)
    tick = dsp.filtered(dsp.noise(rng, n), low=600, high=3500) * dsp.decay(n, 0.003, 0.0003)
    x = tone + 0.35 * overtone + 0.6 * tick
    return dsp.fade_out(x, 0.015)


def _retro_note(n, midi, length, slide=0.0, vibrato=0.0):
    """A soft square note with an optional slide (semitones over its length) and vibrato."""
    t = seconds(n)
    semis = midi + slide * np.clip(t / length, 0, 1) + vibrato * np.sin(2 * np.pi * 6.0 * t)
    body = dsp.additive(dsp.note_hz(semis), dsp.square_weights(11), top=9000)
    env = dsp.adsr(n, 0.004, 0.08, 0.6, length, 0.03)
    return body * env


def dead(rng):
    """The cockroach's death: a short falling phrase (B4 G4 E4, then C#4 sliding down with a
    wobble) over a dull thud. Ends well within the delay before the game-over screen."""
    n = samples(1.15)
    x = np.zeros(n)
    for i, midi in enumerate((71, 67, 64)):
        start = samples(0.14 * i)
        x[start:] += _retro_note(n - start, midi, 0.11)
    start = samples(0.42)
    x[start:] += 1.1 * _retro_note(n - start, 61, 0.55, slide=-7.0, vibrato=0.35)
    x = dsp.filtered(x, high=5000)
    t = seconds(n)
    thud = np.sin(dsp.phase_of(45 + 110 * np.exp(-t / 0.03))) * dsp.decay(n, 0.12)
    thud += 0.4 * dsp.filtered(dsp.noise(rng, n), high=900) * dsp.decay(n, 0.05)
    x = 0.8 * x + 0.9 * thud
    return dsp.fade_out(x, 0.1)


def clear(rng):
    """The stage-clear jingle, shorter than the 50 ticks before the next stage: a bright rising
    major arpeggio landing on a held chord, with a bell on top and a little room."""
    n = samples(1.12)
    x = np.zeros(n)
    steps = ((0.0, 72), (0.09, 76), (0.18, 79), (0.27, 84))  # C5 E5 G5 C6
    for at, midi in steps:
        start = samples(at)
        k = n - start
        tone = dsp.additive(np.full(k, dsp.note_hz(midi)), dsp.saw_weights(12), top=10000)
        x[start:] += 0.6 * tone * dsp.adsr(k, 0.005, 0.07, 0.35, 0.08, 0.06)
    start = samples(0.36)
    k = n - start
    t = seconds(k)
    chord = np.zeros(k)
    for midi in (72, 76, 79, 84):
        hz = dsp.note_hz(midi) * (1 + 0.0015 * np.sin(2 * np.pi * 5.5 * t))
        chord += dsp.additive(hz, dsp.saw_weights(10), top=10000)
    x[start:] += 0.35 * chord * dsp.adsr(k, 0.01, 0.25, 0.55, 0.5, 0.12)
    x[start:] += 0.5 * _bell(k, dsp.note_hz(96), 0.3)
    x = dsp.filtered(x, low=120, high=7000)
    wet = dsp.convolve(x, dsp.room(rng, 0.6, 0.12))[:n]
    x = x + 0.25 * wet
    return dsp.fade_out(x, 0.12)


EFFECTS = {
    "sound_attack": attack,
    "sound_hit": hit,
    "sound_orb": orb,
    "sound_button": button,
    "sound_dead": dead,
    "sound_clear": clear,
}
