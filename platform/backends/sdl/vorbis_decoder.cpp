#include "platform/backends/sdl/vorbis_decoder.h"

// Only the builds that have libvorbisfile decode OGG themselves.
#ifdef RR_VORBISFILE

#include <vorbis/vorbisfile.h>

#include <memory>

namespace rr {

namespace {

struct StreamFree {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using Stream = std::unique_ptr<SDL_AudioStream, StreamFree>;

void drain(SDL_AudioStream* stream, std::vector<Uint8>& out) {
  for (int ready = SDL_AudioStreamAvailable(stream); ready > 0; ready = SDL_AudioStreamAvailable(stream)) {
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(ready));
    int got = SDL_AudioStreamGet(stream, out.data() + at, ready);
    out.resize(at + static_cast<size_t>(got > 0 ? got : 0));
    if (got <= 0) break;
  }
}

}  // namespace

bool decodeVorbis(const std::filesystem::path& file, const MixerFormat& to, std::vector<Uint8>& samples,
                  std::string& error) {
  samples.clear();
  OggVorbis_File vf;
  if (ov_fopen(file.string().c_str(), &vf) != 0) {
    error = "Unrecognized audio format";
    return false;
  }
  Stream stream;
  long rate = 0;
  int channels = 0;
  char pcm[8192];
  for (;;) {
    int section = 0;
    long got = ov_read(&vf, pcm, sizeof pcm, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    if (got <= 0) break;  // the end, or a read error that ends the clip there
    // A chained stream may change its rate or channels from one section to the next.
    const vorbis_info* vi = ov_info(&vf, -1);
    if (!vi) break;
    if (!stream || vi->rate != rate || vi->channels != channels) {
      if (stream) {
        SDL_AudioStreamFlush(stream.get());
        drain(stream.get(), samples);
      }
      rate = vi->rate;
      channels = vi->channels;
      stream.reset(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                                      to.format, static_cast<Uint8>(to.channels), to.frequency));
      if (!stream) {
        error = SDL_GetError();
        ov_clear(&vf);
        return false;
      }
    }
    if (SDL_AudioStreamPut(stream.get(), pcm, static_cast<int>(got)) < 0) break;
    drain(stream.get(), samples);
  }
  if (stream) {
    SDL_AudioStreamFlush(stream.get());
    drain(stream.get(), samples);
  }
  ov_clear(&vf);
  if (samples.empty()) {
    error = "No audio data";
    return false;
  }
  return true;
}

}  // namespace rr

#endif  // RR_VORBISFILE
