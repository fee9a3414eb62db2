#include "platform/audio/clip_length.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace rr {

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// A file read in pieces at given offsets; short where the file ends.
class FileBytes {
 public:
  explicit FileBytes(const std::filesystem::path& file) : in_(file, std::ios::binary) {
    if (in_) {
      in_.seekg(0, std::ios::end);
      size_ = static_cast<size_t>(std::max<std::streamoff>(in_.tellg(), 0));
    }
  }
  size_t size() const { return size_; }
  std::vector<uint8_t> read(size_t offset, size_t count) {
    std::vector<uint8_t> out;
    if (offset >= size_) return out;
    out.resize(std::min(count, size_ - offset));
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<size_t>(std::max<std::streamsize>(in_.gcount(), 0)));
    return out;
  }

 private:
  std::ifstream in_;
  size_t size_ = 0;
};

// The largest Ogg page: a 27-byte header, 255 lacing values and 255 segments of 255 bytes.
constexpr size_t kLargestOggPage = 27 + 255 + 255 * 255;
// How far into the file the Vorbis identification header is looked for.
constexpr size_t kIdentificationReach = 512;

// The granule position of the last page that starts in `bytes`, which begin at `offset` in the
// file. A page at the very start of the file is the identification header's, which holds no
// samples, and does not count.
std::optional<uint64_t> lastGranule(const std::vector<uint8_t>& bytes, size_t offset) {
  if (bytes.size() < 14) return std::nullopt;
  for (size_t i = bytes.size() - 14 + 1; i-- > 0;) {
    if (offset + i == 0) break;
    if (std::memcmp(&bytes[i], "OggS", 4)) continue;
    uint64_t g = 0;
    for (int k = 7; k >= 0; --k) g = (g << 8) | bytes[i + 6 + k];
    return g;
  }
  return std::nullopt;
}

}  // namespace

std::optional<float> wavLengthSeconds(const std::filesystem::path& file) {
  FileBytes f(file);
  const size_t size = f.size();
  auto head = f.read(0, 12);
  if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) ||
      std::memcmp(head.data() + 8, "WAVE", 4))
    return std::nullopt;
  uint32_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    auto chunk = f.read(pos, 8 + 12);
    if (chunk.size() < 8) return std::nullopt;
    uint32_t chunkSize = le32(&chunk[4]);
    if (!std::memcmp(chunk.data(), "fmt ", 4) && chunk.size() >= 8 + 12) byteRate = le32(&chunk[16]);
    if (!std::memcmp(chunk.data(), "data", 4)) {
      if (byteRate == 0) return std::nullopt;
      uint32_t avail = static_cast<uint32_t>(std::min<size_t>(chunkSize, size - pos - 8));
      return static_cast<float>(avail) / byteRate;
    }
    pos += 8 + size_t{chunkSize} + (chunkSize & 1);
  }
  return std::nullopt;
}

std::optional<float> oggLengthSeconds(const std::filesystem::path& file) {
  FileBytes f(file);
  const size_t size = f.size();
  if (size < 64) return std::nullopt;
  auto head = f.read(0, kIdentificationReach + 16);
  if (head.size() < 64 || std::memcmp(head.data(), "OggS", 4)) return std::nullopt;
  uint32_t rate = 0;
  for (size_t i = 0; i + 16 < head.size() && i < kIdentificationReach; ++i)
    if (head[i] == 1 && !std::memcmp(&head[i + 1], "vorbis", 6)) {
      rate = le32(&head[i + 12]);
      break;
    }
  if (rate == 0) return std::nullopt;
  // The last page starts within the largest page's length of the end; a file with junk after
  // its last page is searched whole.
  const size_t tailStart = size > kLargestOggPage + 14 ? size - kLargestOggPage - 14 : 0;
  for (size_t from : {tailStart, size_t{0}}) {
    auto bytes = f.read(from, size - from);
    if (auto g = lastGranule(bytes, from)) return static_cast<float>(static_cast<double>(*g) / rate);
    if (from == 0) break;
  }
  return std::nullopt;
}

}  // namespace rr
