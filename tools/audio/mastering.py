"""The mastering bands of the game's clips, as heard: a clip's level plus its fixed play volume in
dB. The play volumes are the game's own (game/audio); the mixer scales by whole 1/128 steps."""

from dataclasses import dataclass
import math


def heard_gain(volume):
    """The mixer's gain for a channel volume: SDL_mixer takes volume * 128, rounded to a step."""
    return int(min(max(volume, 0.0), 1.0) * 128 + 0.5) / 128


def gain_db(volume):
    return 20 * math.log10(heard_gain(volume))


@dataclass(frozen=True)
class Band:
    clip: str
    volume: float    # the game's play volume of this clip
    figure: str      # "peak" or "rms"
    target: float    # dBFS as heard
    tolerance: float
    aim: float = 0.0  # where in the band the generator masters to, from the target

    def clip_target(self):
        """The clip's own level that the generator masters to."""
        return self.target + self.aim - gain_db(self.volume)


MUSIC_VOLUME = 0.25
# The music a dB above the band's centre: the minute of stage 1 also holds the silence after a
# game over, which pulls the whole mix down.
BANDS = [
    Band("music_title", MUSIC_VOLUME, "rms", -34.0, 3.0, aim=1.0),
    Band("music_play", MUSIC_VOLUME, "rms", -34.0, 3.0, aim=1.0),
    Band("music_over", MUSIC_VOLUME, "rms", -34.0, 3.0, aim=1.0),
    # A dense shot close to full scale; a little headroom below the band's centre.
    Band("sound_attack", 0.025, "peak", -33.0, 2.0, aim=-0.6),
    Band("sound_hit", 0.25, "peak", -28.0, 3.0),
    Band("sound_dead", 1.0, "peak", -22.0, 3.0),
    Band("sound_orb", 1.0, "peak", -30.0, 3.0),
    Band("sound_button", 1.0, "peak", -30.0, 3.0),
    Band("sound_clear", 1.0, "peak", -30.0, 3.0),
]
BY_CLIP = {b.clip: b for b in BANDS}

# One minute of stage 1 with every channel mixed at the game's volumes.
MIX_PEAK_MAX = -16.0
MIX_RMS = (-34.0, 4.0)
