#include <cstring>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/headless.h"

namespace rr {

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

std::vector<uint8_t> readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Length of a RIFF/WAVE file from its fmt and data chunks.
std::optional<float> wavLength(const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
    return std::nullopt;
  uint32_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t size = le32(&b[pos + 4]);
    if (!std::memcmp(&b[pos], "fmt ", 4) && pos + 8 + 12 <= b.size()) byteRate = le32(&b[pos + 16]);
    if (!std::memcmp(&b[pos], "data", 4)) {
      if (byteRate == 0) return std::nullopt;
      uint32_t avail = static_cast<uint32_t>(std::min<size_t>(size, b.size() - pos - 8));
      return static_cast<float>(avail) / byteRate;
    }
    pos += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// Length of an Ogg Vorbis file: the last page's granule position over the sample rate.
std::optional<float> oggLength(const std::vector<uint8_t>& b) {
  if (b.size() < 64 || std::memcmp(b.data(), "OggS", 4)) return std::nullopt;
  uint32_t rate = 0;
  for (size_t i = 0; i + 16 < b.size() && i < 512; ++i)
    if (b[i] == 1 && !std::memcmp(&b[i + 1], "vorbis", 6)) {
      rate = le32(&b[i + 12]);
      break;
    }
  if (rate == 0) return std::nullopt;
  for (size_t i = b.size() - 14; i > 0; --i)
    if (!std::memcmp(&b[i], "OggS", 4)) {
      uint64_t g = 0;
      for (int k = 7; k >= 0; --k) g = (g << 8) | b[i + 6 + k];
      return static_cast<float>(static_cast<double>(g) / rate);
    }
  return std::nullopt;
}

}  // namespace

std::optional<ClipInfo> SimulatedAudio::loadClip(const std::filesystem::path& file) {
  auto bytes = readAll(file);
  auto len = file.extension() == ".ogg" ? oggLength(bytes) : wavLength(bytes);
  if (!len) return std::nullopt;
  int handle = addClip(*len);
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
    c.left -= seconds;
    // A clip ends once its length has passed (with a little slack for float sums).
    if (c.left <= 1e-9) c.playing = false;
  }
}

void ProgrammableInput::poll(int frame, RawInput& raw) {
  if (beforePoll) beforePoll(frame, next);
  raw = next;
  next.backPressed = false;
  next.quit = false;
}

}  // namespace rr
