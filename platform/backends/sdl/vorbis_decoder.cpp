#include "platform/backends/sdl/vorbis_decoder.h"

// Only the builds that have libvorbisfile decode OGG themselves.
#ifdef RR_VORBISFILE

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <memory>

#include "platform/backends/sdl/sdl_workers.h"
#include "platform/core/workers.h"

namespace rr {

namespace {

// A clip is split into parts of at least this many sample frames (about four seconds).
constexpr ogg_int64_t kPartFrames = 44100 * 4;
// Twice the longest block that Vorbis allows.
constexpr ogg_int64_t kLeadFrames = 2 * 8192;

struct StreamFree {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using Stream = std::unique_ptr<SDL_AudioStream, StreamFree>;

struct OpenFile {
  OggVorbis_File vf;
  bool open = false;
  explicit OpenFile(const std::filesystem::path& file) : open(ov_fopen(file.string().c_str(), &vf) == 0) {}
  ~OpenFile() {
    if (open) ov_clear(&vf);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

void drain(SDL_AudioStream* stream, std::vector<Uint8>& out) {
  for (int ready = SDL_AudioStreamAvailable(stream); ready > 0; ready = SDL_AudioStreamAvailable(stream)) {
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(ready));
    int got = SDL_AudioStreamGet(stream, out.data() + at, ready);
    out.resize(at + static_cast<size_t>(got > 0 ? got : 0));
    if (got <= 0) break;
  }
}

long readPcm(OggVorbis_File& vf, char* pcm, int bytes) {
  int section = 0;
  return ov_read(&vf, pcm, bytes, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
}

// The whole file from its start, one packet after another.
bool decodeInTurn(const std::filesystem::path& file, const MixerFormat& to, std::vector<Uint8>& samples,
                  std::string& error) {
  samples.clear();
  OpenFile f(file);
  if (!f.open) {
    error = "Unrecognized audio format";
    return false;
  }
  OggVorbis_File& vf = f.vf;
  Stream stream;
  long rate = 0;
  int channels = 0;
  char pcm[8192];
  for (;;) {
    long got = readPcm(vf, pcm, sizeof pcm);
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
  if (samples.empty()) {
    error = "No audio data";
    return false;
  }
  return true;
}

// Where a part of a clip starts and ends, in sample frames.
struct PartSpan {
  ogg_int64_t start = -1, end = -1;
};

// A part of a file of one stream at the mixer's rate, converted into `out`: from the first read's
// end past `after` (0: the start) to the first past `upTo` (< 0: the file's end). A decode in turn
// reads in pieces that end where the decoder's packets do, and an audio stream converts a piece
// as a whole, so a part begins and ends where a piece of the decode in turn does and is read in
// the same pieces. False when it could not be had so: a seek that missed, a read that failed
// inside the part or just after it (where a decode in turn would have stopped).
bool decodePart(const std::filesystem::path& file, const MixerFormat& to, ogg_int64_t after,
                ogg_int64_t upTo, std::vector<Uint8>& out, PartSpan& span) {
  OpenFile f(file);
  if (!f.open) return false;
  OggVorbis_File& vf = f.vf;
  const vorbis_info* vi = ov_info(&vf, -1);
  if (!vi) return false;
  const int frameBytes = 2 * vi->channels;
  char pcm[8192];
  ogg_int64_t at = 0;
  if (after > 0) {
    // From two of the longest blocks before, so that the decoder's overlap is whole by then.
    if (ov_pcm_seek(&vf, std::max<ogg_int64_t>(after - kLeadFrames, 0)) != 0) return false;
    at = ov_pcm_tell(&vf);
    while (at <= after) {
      long got = readPcm(vf, pcm, sizeof pcm);
      if (got <= 0) return false;
      at += got / frameBytes;
    }
    if (at != ov_pcm_tell(&vf)) return false;
  }
  span.start = at;
  Stream stream(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(vi->channels),
                                   static_cast<int>(vi->rate), to.format,
                                   static_cast<Uint8>(to.channels), to.frequency));
  if (!stream) return false;
  for (;;) {
    long got = readPcm(vf, pcm, sizeof pcm);
    if (upTo < 0) {
      if (got <= 0) break;
    } else if (at > upTo) {
      // A decode in turn reads on here, and so must find more.
      if (got <= 0) return false;
      break;
    } else if (got <= 0) {
      return false;
    }
    at += got / frameBytes;
    if (SDL_AudioStreamPut(stream.get(), pcm, static_cast<int>(got)) < 0) return false;
    drain(stream.get(), out);
  }
  SDL_AudioStreamFlush(stream.get());
  drain(stream.get(), out);
  span.end = at;
  return true;
}

}  // namespace

bool decodeVorbis(const std::filesystem::path& file, const MixerFormat& to, std::vector<Uint8>& samples,
                  std::string& error, size_t parts) {
  readySdlForWorkers();
  ogg_int64_t frames = 0;
  {
    OpenFile f(file);
    // Parts are decoded only where each converts on its own exactly as within the whole: one
    // stream, seekable, at the mixer's rate (a resampler carries state across the parts).
    const vorbis_info* vi = f.open ? ov_info(&f.vf, -1) : nullptr;
    if (vi && ov_seekable(&f.vf) && ov_streams(&f.vf) == 1 && vi->rate == to.frequency)
      frames = ov_pcm_total(&f.vf, -1);
  }
  if (parts == 0) parts = std::min<size_t>(hardwareThreads(), static_cast<size_t>(std::max<ogg_int64_t>(frames / kPartFrames, 1)));
  parts = std::min<size_t>(parts, static_cast<size_t>(std::max<ogg_int64_t>(frames, 1)));
  if (parts <= 1) return decodeInTurn(file, to, samples, error);

  std::vector<std::vector<Uint8>> pieces(parts);
  std::vector<PartSpan> spans(parts);
  std::vector<char> whole(parts, 0);
  const auto bound = [&](size_t i) { return frames * static_cast<ogg_int64_t>(i) / static_cast<ogg_int64_t>(parts); };
  forEachOnWorkers(parts, parts, [&](size_t i) {
    whole[i] = decodePart(file, to, bound(i), i + 1 == parts ? -1 : bound(i + 1), pieces[i], spans[i]);
  });
  bool joined = std::find(whole.begin(), whole.end(), 0) == whole.end();
  for (size_t i = 1; joined && i < parts; ++i) joined = spans[i].start == spans[i - 1].end;
  if (!joined) return decodeInTurn(file, to, samples, error);
  samples.clear();
  size_t size = 0;
  for (const auto& p : pieces) size += p.size();
  samples.reserve(size);
  for (const auto& p : pieces) samples.insert(samples.end(), p.begin(), p.end());
  // The parts were made in the pools of the threads that decoded them.
  pieces.clear();
  returnFreedMemory();
  if (samples.empty()) {
    error = "No audio data";
    return false;
  }
  return true;
}

}  // namespace rr

#endif  // RR_VORBISFILE
