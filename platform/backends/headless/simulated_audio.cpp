/*
 * Models audio playback as bookkeeping: clips have lengths, channels have a time left, and time
 * passes only when advance is called. Clips and channels are known by their index in lists that
 * only grow here, so a handle keeps its meaning. While an event file is open, plays and stops go
 * to it as one JSON object a line, stamped with the frame count. The input source at the end hands
 * out a state set from outside.
 */
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/clip_length.h"
#include "platform/backends/headless/headless.h"

namespace rr {

std::optional<ClipInfo> SimulatedAudio::loadClip(const std::filesystem::path& file) {
  auto len = file.extension() == ".ogg" ? oggLengthSeconds(file) : wavLengthSeconds(file);
  if (!len) return std::nullopt;
  int handle = addClip(*len);
  // addClip has just added an empty name at the same index as the length, so the last one belongs
  // to this clip.
  names_.back() = file.stem().string();
  return ClipInfo{handle, *len};
}

int SimulatedAudio::addClip(float lengthSeconds) {
  lengths_.push_back(lengthSeconds);
  names_.emplace_back();
  return static_cast<int>(lengths_.size()) - 1;
}

bool SimulatedAudio::recordEventsTo(const std::filesystem::path& file) {
  events_.open(file, std::ios::binary | std::ios::trunc);
  return events_.is_open();
}

bool SimulatedAudio::finishEvents() {
  if (!events_.is_open()) return true;
  events_.close();
  // Closing flushes what is still buffered, and stream errors stick, so this also reports a write
  // that failed earlier.
  return !events_.fail();
}

void SimulatedAudio::record(const char* event, int channel, int clip, bool loop, float volume) {
  if (!events_.is_open()) return;
  nlohmann::json line = {{"frame", frame_}, {"event", event}, {"channel", channel}};
  if (clip >= 0) {
    line["clip"] = names_[static_cast<size_t>(clip)];
    line["loop"] = loop;
    line["volume"] = volume;
  }
  events_ << line.dump() << "\n";
}

int SimulatedAudio::openChannel() {
  channels_.push_back({true, false, false, 0});
  return static_cast<int>(channels_.size()) - 1;
}

void SimulatedAudio::closeChannel(int channel) {
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
  // Closing halts the channel, as the mixer does.
  if (channels_[channel].playing) record("stop", channel, -1, false, 0);
  channels_[channel] = {};
}

void SimulatedAudio::play(int channel, int clip, bool loop, float volume) {
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
  if (clip < 0 || clip >= static_cast<int>(lengths_.size())) return;
  Channel& c = channels_[channel];
  // A clip of length 0 that does not loop never counts as playing, though its play is still
  // recorded.
  c.playing = loop || lengths_[clip] > 0;
  c.loop = loop;
  c.left = lengths_[clip];
  record("play", channel, clip, loop, volume);
}

void SimulatedAudio::stop(int channel) {
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
  if (channels_[channel].playing) record("stop", channel, -1, false, 0);
  channels_[channel].playing = false;
}

bool SimulatedAudio::isPlaying(int channel) const {
  return channel >= 0 && channel < static_cast<int>(channels_.size()) && channels_[channel].playing;
}

void SimulatedAudio::advance(double seconds) {
  ++frame_;
  for (Channel& c : channels_) {
    if (!c.playing || c.loop) continue;
    // A 0.5 second clip stepped by 0.25 ends on the second call. Running out writes no stop event.
    c.left -= seconds;
    // A clip ends once its length has passed (with a little slack for float sums).
    if (c.left <= 1e-9) c.playing = false;
  }
}

void ProgrammableInput::poll(int frame, RawInput& raw) {
  if (beforePoll) beforePoll(frame, next);
  raw = next;
  // Back and quit last one poll; the rest of the state carries over to the next.
  next.backPressed = false;
  next.quit = false;
}

}  // namespace rr
