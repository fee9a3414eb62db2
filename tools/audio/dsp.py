"""Signal building blocks for the game's sounds: oscillators, envelopes, noise, zero-phase filters
and level figures, all on float64 numpy arrays at one sample rate."""

import numpy as np

RATE = 44100


def seconds(n):
    """Sample times of n samples."""
    return np.arange(n) / RATE


def samples(duration):
    return int(round(duration * RATE))


def note_hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def phase_of(freq):
    """Running phase (radians) of a frequency curve, so that sweeps and vibrato stay continuous."""
    return 2 * np.pi * np.cumsum(freq) / RATE


def additive(freq, weights, top=16000.0):
    """A band-limited tone: harmonic n at weight weights[n-1], dropped above `top` Hz, so that high
    notes and fast sweeps do not alias."""
    freq = np.broadcast_to(np.asarray(freq, dtype=float), np.shape(freq))
    phase = phase_of(freq)
    out = np.zeros_like(phase)
    fmax = float(np.max(freq))
    for n, w in enumerate(weights, start=1):
        if w == 0 or n * fmax >= top:
            continue
        out += w * np.sin(n * phase)
    return out


def saw_weights(count):
    return [1.0 / n for n in range(1, count + 1)]


def square_weights(count):
    return [1.0 / n if n % 2 else 0.0 for n in range(1, count + 1)]


def triangle_weights(count):
    return [((-1) ** ((n - 1) // 2)) / (n * n) if n % 2 else 0.0 for n in range(1, count + 1)]


def adsr(n, attack, decay, sustain, release_at, release):
    """Attack, decay to a sustain level, held until `release_at` seconds, then released: an
    envelope of n samples with straight attacks and exponential-looking decays."""
    t = seconds(n)
    env = np.where(t < attack, t / max(attack, 1e-6), 1.0)
    after = np.clip(t - attack, 0, None)
    env = np.where(t < attack, env, sustain + (1 - sustain) * np.exp(-after / max(decay, 1e-6)))
    held = env[min(samples(release_at), n - 1)] if n else 0.0
    tail = np.clip(t - release_at, 0, None)
    env = np.where(t < release_at, env, held * np.exp(-tail / max(release, 1e-6)))
    return env


def decay(n, time, attack=0.002):
    """A quick attack and an exponential decay of time constant `time` seconds."""
    t = seconds(n)
    return np.minimum(t / attack, 1.0) * np.exp(-t / time)


def fade_out(x, duration):
    """Ends a clip on exactly zero with a short raised-cosine fade."""
    k = min(samples(duration), len(x))
    if k:
        x[-k:] *= 0.5 * (1 + np.cos(np.linspace(0, np.pi, k)))
    return x


def fade_in(x, duration):
    """Starts a clip from exactly zero: a hard attack still sounds hard over a millisecond, but
    does not jump from silence in one sample."""
    k = min(samples(duration), len(x))
    if k:
        x[:k] *= 0.5 * (1 - np.cos(np.linspace(0, np.pi, k)))
    return x


def noise(rng, n):
    return rng.uniform(-1.0, 1.0, n)


def _response(freqs, low=None, high=None, order=2):
    """Butterworth-shaped magnitude: a highpass at `low` and a lowpass at `high` Hz."""
    h = np.ones_like(freqs)
    if high is not None:
        h /= np.sqrt(1 + (freqs / high) ** (2 * order))
    if low is not None:
        with np.errstate(divide="ignore"):
            h /= np.sqrt(1 + (low / np.maximum(freqs, 1e-9)) ** (2 * order))
        h[0] = 0.0
    return h


def filtered(x, low=None, high=None, order=2, circular=False):
    """Zero-phase band filter through the FFT. A loop is filtered circularly, so that its end runs
    into its start; a one-shot clip is padded on both sides so that nothing wraps."""
    pad = 0 if circular else 8192
    y = np.concatenate([np.zeros(pad), x, np.zeros(pad)])
    spectrum = np.fft.rfft(y)
    freqs = np.fft.rfftfreq(len(y), 1.0 / RATE)
    y = np.fft.irfft(spectrum * _response(freqs, low, high, order), len(y))
    return y[pad : pad + len(x)]


def convolve(x, impulse, circular=False):
    """FFT convolution; circular for loops (the tail of the end lands on the start)."""
    if circular:
        n = len(x)
        imp = np.zeros(n)
        imp[: min(n, len(impulse))] = impulse[:n]
        return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(imp), n)
    n = len(x) + len(impulse) - 1
    size = 1 << (n - 1).bit_length()
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(impulse, size), size)[:n]


def room(rng, length, time, bright=6000.0):
    """A diffuse reverb impulse: decaying, lowpassed noise with no direct sound."""
    n = samples(length)
    imp = filtered(noise(rng, n), low=200, high=bright) * np.exp(-seconds(n) / time)
    imp[: samples(0.012)] = 0.0
    return imp / np.sqrt(np.sum(imp**2))


def place(target, clip, start):
    """Adds `clip` into `target` from sample `start`, wrapping past the end (loops)."""
    n = len(target)
    start %= n
    first = min(len(clip), n - start)
    target[start : start + first] += clip[:first]
    rest = clip[first:]
    while len(rest):
        k = min(len(rest), n)
        target[:k] += rest[:k]
        rest = rest[k:]


def db(value):
    return 20 * np.log10(max(value, 1e-12))


def peak_db(x):
    return db(float(np.max(np.abs(x))) if len(x) else 0.0)


def rms_db(x):
    return db(float(np.sqrt(np.mean(x**2))) if len(x) else 0.0)
