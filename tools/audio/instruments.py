"""Synthesised instruments of the music. A voice takes a MIDI note (or a chord of them) and the
time it is held, and returns the note with its release; drums return one hit."""

import numpy as np

import dsp
from dsp import samples, seconds


def _length(held, release):
    return samples(held + release * 6)


def _vibrato(n, depth, rate=5.5, delay=0.18):
    """Semitones of vibrato that fade in after `delay` seconds."""
    t = seconds(n)
    return depth * np.clip((t - delay) / 0.25, 0, 1) * np.sin(2 * np.pi * rate * t)


def lead_square(midi, held):
    """A bright, slightly hollow chip lead: square harmonics, a quick pluck into a sustain."""
    n = _length(held, 0.05)
    hz = dsp.note_hz(midi + _vibrato(n, 0.12))
    weights = [w * np.exp(-k / 9) for k, w in enumerate(dsp.square_weights(15))]
    return dsp.additive(hz, weights, top=9000) * dsp.adsr(n, 0.004, 0.12, 0.55, held, 0.05)


def lead_saw(midi, held):
    """A driving lead: two slightly detuned saws with their top rolled off, and vibrato."""
    n = _length(held, 0.06)
    vib = _vibrato(n, 0.15, rate=6.0, delay=0.12)
    weights = [w * np.exp(-k / 6) for k, w in enumerate(dsp.saw_weights(18))]
    x = dsp.additive(dsp.note_hz(midi + 0.06 + vib), weights, top=10000)
    x += dsp.additive(dsp.note_hz(midi - 0.06 + vib), weights, top=10000)
    return 0.5 * x * dsp.adsr(n, 0.006, 0.2, 0.7, held, 0.06)


def lead_flute(rng, midi, held):
    """A breathy, soft lead: a near-sine with a slow swell, slow vibrato and a little breath."""
    n = _length(held, 0.12)
    hz = dsp.note_hz(midi + _vibrato(n, 0.18, rate=4.8, delay=0.25))
    x = dsp.additive(hz, [1.0, 0.18, 0.07, 0.03])
    breath = dsp.filtered(dsp.noise(rng, n), low=1500, high=5000) * 0.05
    return (x + breath) * dsp.adsr(n, 0.07, 0.3, 0.8, held, 0.12)


def bass_round(midi, held):
    """A round, bouncy bass: triangle over a sine an octave down."""
    n = _length(held, 0.04)
    hz = np.full(n, dsp.note_hz(midi))
    x = dsp.additive(hz, dsp.triangle_weights(9)) + 0.5 * np.sin(dsp.phase_of(hz / 2))
    return x * dsp.adsr(n, 0.004, 0.15, 0.6, held, 0.04)


def bass_saw(midi, held):
    """A pumping synth bass: a saw with a plucked brightness that closes as the note goes on."""
    n = _length(held, 0.03)
    t = seconds(n)
    hz = np.full(n, dsp.note_hz(midi))
    phase = dsp.phase_of(hz)
    x = np.zeros(n)
    for k in range(1, 16):
        if k * hz[0] > 8000:
            break
        x += np.sin(k * phase) / k * np.exp(-t * (4 + 2.5 * k))
    x += 0.6 * np.sin(phase)
    return x * dsp.adsr(n, 0.003, 0.1, 0.75, held, 0.03)


def bass_soft(midi, held):
    """A soft, low bass for the slow theme: a sine with a touch of its octave, slow to speak."""
    n = _length(held, 0.15)
    hz = np.full(n, dsp.note_hz(midi))
    return dsp.additive(hz, [1.0, 0.3, 0.1]) * dsp.adsr(n, 0.03, 0.6, 0.7, held, 0.15)


def comp_bell(midis, held):
    """Offbeat plucks of the chord: small bells, quickly damped."""
    n = _length(min(held, 0.12), 0.05)
    t = seconds(n)
    x = np.zeros(n)
    for m in midis:
        hz = dsp.note_hz(m)
        x += np.sin(2 * np.pi * hz * t) + 0.3 * np.sin(2 * np.pi * 3.0 * hz * t) * np.exp(-t / 0.03)
    return x * dsp.decay(n, 0.09, 0.002)


def pad(midis, held):
    """A soft string pad: detuned saws with a rolled-off top, slow in and slow out."""
    n = _length(held, 0.35)
    weights = [w * np.exp(-k / 3.5) for k, w in enumerate(dsp.saw_weights(12))]
    x = np.zeros(n)
    for m in midis:
        for detune in (-0.08, 0.08):
            x += dsp.additive(np.full(n, dsp.note_hz(m + detune)), weights, top=8000)
    return x * dsp.adsr(n, 0.25, 0.5, 0.85, held, 0.35)


def kick(rng, weight=1.0):
    """A kick drum: a sine falling from about 160 Hz, a short click on top."""
    n = samples(0.4)
    t = seconds(n)
    body = np.sin(dsp.phase_of(45 + 115 * np.exp(-t / (0.03 * weight))))
    click = dsp.filtered(dsp.noise(rng, n), low=1500, high=8000) * np.exp(-t / 0.002)
    return body * dsp.decay(n, 0.16 * weight, 0.001) + 0.3 * click


def snare(rng, brightness=1.0):
    """A snare: band-passed noise over a short tone."""
    n = samples(0.3)
    t = seconds(n)
    rattle = dsp.filtered(dsp.noise(rng, n), low=1200, high=7000 * brightness) * dsp.decay(n, 0.07)
    tone = np.sin(dsp.phase_of(175 + 60 * np.exp(-t / 0.01))) * dsp.decay(n, 0.05)
    return 0.9 * rattle + 0.6 * tone


def hat(rng, open_=False):
    """A hi-hat: high-passed noise, closed (short) or open (longer)."""
    n = samples(0.35 if open_ else 0.08)
    x = dsp.filtered(dsp.noise(rng, n), low=7000, high=15000)
    return x * dsp.decay(n, 0.09 if open_ else 0.018, 0.0005)
