"""Reading and writing sound files through sox and oggenc: float samples go through a pipe, the
encoders write the files. sox runs with -R and no dither, so that a run makes the same bytes."""

import subprocess

import numpy as np

from dsp import RATE


def _sox_write(samples, path, *fmt):
    data = np.ascontiguousarray(samples, dtype="<f4").tobytes()
    subprocess.run(
        ["sox", "-R", "-D", "-t", "f32", "-r", str(RATE), "-c", "1", "-", *fmt, path],
        input=data, check=True)


def write_wav(samples, path):
    """16-bit mono WAV at the game's rate."""
    _sox_write(samples, path, "-b", "16", "-e", "signed-integer")


def write_ogg(samples, path, serial, quality=5):
    """Ogg Vorbis, mono, with a fixed stream serial (oggenc picks a random one otherwise). sox
    hands oggenc raw 16-bit samples."""
    data = np.ascontiguousarray(samples, dtype="<f4").tobytes()
    pcm = subprocess.run(
        ["sox", "-R", "-D", "-t", "f32", "-r", str(RATE), "-c", "1", "-",
         "-t", "raw", "-b", "16", "-e", "signed-integer", "-L", "-"],
        input=data, check=True, capture_output=True).stdout
    subprocess.run(["oggenc", "--quiet", "--raw", "--raw-bits=16", "--raw-chan=1",
                    f"--raw-rate={RATE}", "--raw-endianness=0", "-q", str(quality),
                    "--serial", str(serial), "-o", path, "-"], input=pcm, check=True)


def read(path):
    """A clip's samples as float64 at the game's rate, mono."""
    raw = subprocess.run(["sox", "-R", "-D", path, "-t", "f32", "-r", str(RATE), "-c", "1", "-"],
                         check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype="<f4").astype(np.float64)
