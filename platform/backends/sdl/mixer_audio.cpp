/*
 * Opens the SDL audio device, hands out mixer channels by index and plays clips by handle. A
 * clip's handle is its position in clips_, which only grows until the destructor, so handles stay
 * good. loadClip sends the decode to the worker pool when the headers gave a length, and otherwise
 * goes through loadNow. Clips sent to the pool wait in decoding_ until finish takes them out,
 * called by play, advance or the destructor. Channel calls check valid first, so a closed or
 * unknown index does nothing.
 */
#include "platform/backends/sdl/mixer_audio.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/audio/clip_length.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_workers.h"
#include "platform/core/log.h"
#include "platform/core/workers.h"

namespace rr {

namespace {

enum class SoundFile { kOther, kWav, kOgg };

// WAV ("RIFF" .... "WAVE") or OGG ("OggS"); nothing else reaches the mixer's decoders.
SoundFile kindOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[12] = {};
  in.read(head, sizeof head);
  // A file that cannot be opened reads zero bytes and ends here too.
  if (in.gcount() < 4) return SoundFile::kOther;
  if (std::memcmp(head, "OggS", 4) == 0) return SoundFile::kOgg;
  // Bytes 4 to 7 hold the RIFF chunk's size, which varies from file to file, so they are not
  // compared.
  if (in.gcount() == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
    return SoundFile::kWav;
  return SoundFile::kOther;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(Log& log, std::string* error, DecodeHooks hooks) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    log.write("Audio: no audio device (" + why + "); the game runs silent");
    return std::unique_ptr<MixerAudio>();
  };
  auto audio = std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
  if (!audio->ok()) return fail(audio->error());
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Copied before Mix_Quit, since a later SDL call may replace the message.
    std::string why = Mix_GetError();
    Mix_Quit();
    return fail(why);
  }
  // The clips' decodes on the worker pool all build a conversion at once: what SDL works out
  // for the first one is worked out here, before any clip is decoded.
  readySdlForWorkers();
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<MixerAudio>(new MixerAudio(log, std::move(audio), std::move(hooks)));
}

MixerAudio::MixerAudio(Log& log, std::unique_ptr<SdlSubsystem> audio, DecodeHooks hooks)
    : log_(log), audio_(std::move(audio)), hooks_(std::move(hooks)) {
  Uint16 format = 0;
  // Clips are converted to, and timed by, what the mixer reports, which may differ from what open
  // asked for.
  Mix_QuerySpec(&frequency_, &format, &channelsPerFrame_);
  bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
  format_ = {frequency_, format, channelsPerFrame_};
  allocated_ = Mix_AllocateChannels(kInitialChannels);
  Mix_ReserveChannels(allocated_);
  inUse_.assign(static_cast<size_t>(allocated_), false);
}

MixerAudio::~MixerAudio() {
  // The order matters: channels stop before their chunks are freed, and the mixer closes before
  // audio_, destroyed after this body, lets go of the subsystem.
  Mix_HaltChannel(-1);
  // Every decode ends before the device closes: no job of the pool outlives it.
  while (!decoding_.empty()) finish(decoding_.back());
  clips_.clear();
  Mix_CloseAudio();
  Mix_Quit();
}

void pauseMixer(bool paused) {
  if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

std::optional<ClipInfo> MixerAudio::loadClip(const std::filesystem::path& file) {
  const SoundFile kind = kindOf(file);
  if (kind == SoundFile::kOther) {
    log_.write("Audio: " + file.string() + " is not a WAV or OGG file");
    return std::nullopt;
  }
  // An empty length also serves as the sign that the headers were not enough, and sends the file
  // to loadNow.
  std::optional<float> length = kind == SoundFile::kOgg ? oggLengthSeconds(file) : wavLengthSeconds(file);
  const bool isOgg = kind == SoundFile::kOgg;
  // A build without threads (the browser's) decodes each clip while it loads.
  if (!length || !workersAvailable() || (isOgg && !MixerClip::decodesOggApart()))
    return loadNow(file);
  clips_.push_back(std::make_unique<MixerClip>(file, isOgg, format_, true, hooks_.beforeDecode));
  ClipInfo info;
  info.handle = static_cast<int>(clips_.size()) - 1;
  info.lengthSeconds = *length;
  decoding_.push_back(info.handle);
  return info;
}

std::optional<ClipInfo> MixerAudio::loadNow(const std::filesystem::path& file) {
  // SDL_mixer's own loader, which knows more kinds of OGG than our Vorbis decoder.
  auto clip = std::make_unique<MixerClip>(file, false, format_, false, hooks_.beforeDecode);
  if (!clip->chunk()) {
    log_.write("Audio: cannot load " + file.string() + ": " + clip->error());
    return std::nullopt;
  }
  ClipInfo info;
  info.lengthSeconds = secondsOf(*clip->chunk());
  // Added only after a successful decode, so a failed load uses up no handle.
  clips_.push_back(std::move(clip));
  info.handle = static_cast<int>(clips_.size()) - 1;
  return info;
}

float MixerAudio::secondsOf(const Mix_Chunk& chunk) const {
  // At 44100 Hz, 2 channels and 2 bytes a sample this is 176400, so a chunk of 441000 bytes lasts
  // 2.5 seconds.
  double bytesPerSecond =
      static_cast<double>(frequency_) * channelsPerFrame_ * std::max(bytesPerSample_, 1);
  return bytesPerSecond > 0 ? static_cast<float>(chunk.alen / bytesPerSecond) : 0.0f;
}

void MixerAudio::finish(int clipHandle) {
  auto at = std::find(decoding_.begin(), decoding_.end(), clipHandle);
  // A handle no longer listed has been dealt with, so repeated calls neither wait nor log a
  // failure twice.
  if (at == decoding_.end()) return;
  decoding_.erase(at);
  MixerClip& clip = *clips_[static_cast<size_t>(clipHandle)];
  clip.finish();
  if (!clip.chunk()) log_.write("Audio: cannot load " + clip.file().string() + ": " + clip.error());
}

void MixerAudio::advance(double) {
  // Runs backwards because finish erases the entry at i: those that shift down have been looked at
  // already. Clips still decoding are passed over, so the frame never waits here.
  for (size_t i = decoding_.size(); i-- > 0;)
    if (clips_[static_cast<size_t>(decoding_[i])]->decoded()) finish(decoding_[i]);
}

int MixerAudio::openChannel() {
  auto free = std::find(inUse_.begin(), inUse_.end(), false);
  if (free == inUse_.end()) {
    // Doubles the count, from 128 to 256 the first time. If the mixer gives no more, the channels
    // already open carry on and the caller gets -1.
    int want = allocated_ * 2;
    int got = Mix_AllocateChannels(want);
    if (got <= allocated_) {
      log_.write("Audio: no more mixer channels");
      return -1;
    }
    allocated_ = got;
    Mix_ReserveChannels(allocated_);
    inUse_.resize(static_cast<size_t>(allocated_), false);
    free = std::find(inUse_.begin(), inUse_.end(), false);
  }
  *free = true;
  int channel = static_cast<int>(free - inUse_.begin());
  // The index may have belonged to a closed channel, whose last volume would otherwise stay on it.
  Mix_HaltChannel(channel);
  Mix_Volume(channel, MIX_MAX_VOLUME);
  return channel;
}

bool MixerAudio::valid(int channel) const {
  return channel >= 0 && channel < allocated_ && inUse_[static_cast<size_t>(channel)];
}

void MixerAudio::closeChannel(int channel) {
  if (!valid(channel)) return;
  Mix_HaltChannel(channel);
  inUse_[static_cast<size_t>(channel)] = false;
}

void MixerAudio::play(int channel, int clipHandle, bool loop, float volume) {
  if (!valid(channel) || clipHandle < 0 || clipHandle >= static_cast<int>(clips_.size())) return;
  MixerClip& clip = *clips_[static_cast<size_t>(clipHandle)];
  if (!clip.decoded() && hooks_.whenWaiting) hooks_.whenWaiting();
  // Called for a decoded clip as well, so that a failure is logged now and not at the next
  // advance.
  finish(clipHandle);
  if (!clip.chunk()) return;  // its decode failed, and said so
  // Adding 0.5 rounds to the nearest of the mixer's steps, 0 to 128: a volume of 0.7 gives 89.6
  // and becomes 90.
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
  // The argument counts repeats after the first pass: -1 loops until the channel is halted, 0
  // plays once.
  Mix_PlayChannel(channel, clip.chunk(), loop ? -1 : 0);
}

void MixerAudio::stop(int channel) {
  if (valid(channel)) Mix_HaltChannel(channel);
}

bool MixerAudio::isPlaying(int channel) const {
  // Mix_Playing counts paused channels too, so this stays true while pauseMixer holds them.
  return valid(channel) && Mix_Playing(channel) != 0;
}

std::unique_ptr<AudioDevice> openSdlAudio(Log& log, std::string* error) {
  return MixerAudio::open(log, error);
}

}  // namespace rr
