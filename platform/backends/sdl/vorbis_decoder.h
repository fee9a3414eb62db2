// Ogg Vorbis decoded whole into the open mixer's sample format, with libvorbisfile and an SDL
// audio stream, as SDL_mixer's own loader does it, but without the lock on the audio device that
// SDL_mixer's loader holds for the whole decode: safe on any thread, beside a playing mixer.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rr {

struct MixerFormat {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
};

// The samples, or false with the reason in `error`. A read error part-way keeps what came before
// it, as the mixer's loader does. A long clip is decoded in `parts` parts side by side (0: as
// many as the machine's threads and the clip's length make worth it), which give the very
// samples of a decode from start to end; where they could not, it is decoded from start to end.
bool decodeVorbis(const std::filesystem::path& file, const MixerFormat& to, std::vector<Uint8>& samples,
                  std::string& error, size_t parts = 0);

}  // namespace rr
