// Sound lengths read from the files' headers: what the simulated device plays for and what the
// mixer reports before its decode has ended.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/audio/clip_length.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

std::string le32(uint32_t v) {
  return {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
}
// A mono 16-bit WAV at 8000 Hz (16000 bytes a second) made of the given chunks.
std::string riff(const std::string& chunks) { return "RIFF" + le32(4 + uint32_t(chunks.size())) + "WAVE" + chunks; }
std::string fmt() {
  return "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) +
         std::string("\x02\x00\x10\x00", 4);
}
std::string data(uint32_t claimed, size_t held) { return "data" + le32(claimed) + std::string(held, '\0'); }

std::string title() { return test::readBytes(test::gameAssets() / "sounds" / "music_title.ogg"); }

struct LengthCase {
  const char* name;
  bool ogg;
  std::string (*bytes)();
  std::optional<float> seconds;  // negative: as long as the game's title music
};

constexpr float kAsTitle = -1;

class ClipLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ClipLengths, AreReadFromTheHeaders) {
  const LengthCase& c = GetParam();
  fs::path dir = test::freshTempDir("clip-length");
  fs::path file = dir / (c.ogg ? "clip.ogg" : "clip.wav");
  test::writeBytes(file, c.bytes());
  std::optional<float> got = c.ogg ? oggLengthSeconds(file) : wavLengthSeconds(file);
  std::optional<float> want = c.seconds;
  if (want && *want == kAsTitle) {
    test::writeBytes(file, title());
    want = oggLengthSeconds(file);
    ASSERT_TRUE(want);
    EXPECT_GT(*want, 1.0f);
  }
  ASSERT_EQ(got.has_value(), want.has_value());
  if (want) {
    EXPECT_NEAR(*got, *want, 1e-6);
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClipLengths,
    ::testing::Values(
        LengthCase{"Wav", false, [] { return riff(fmt() + data(8000, 8000)); }, 0.5f},
        LengthCase{"WavAfterAnOddChunk", false,
                   [] { return riff(fmt() + "LIST" + le32(3) + std::string(4, 'x') + data(16000, 16000)); }, 1.0f},
        LengthCase{"WavDataCutShort", false, [] { return riff(fmt() + data(16000, 4000)); }, 0.25f},
        LengthCase{"WavDataBeforeFmt", false, [] { return riff(data(16000, 16000) + fmt()); }, std::nullopt},
        // A chunk size that wraps the walk around to where it stands ends the walk.
        LengthCase{"WavChunkSizeThatWraps", false,
                   [] { return riff(fmt() + "junk" + le32(0xFFFFFFF8u) + data(16000, 16000)); }, std::nullopt},
        LengthCase{"NotRiff", false, [] { return std::string(64, 'x'); }, std::nullopt},
        LengthCase{"Ogg", true, title, kAsTitle},
        // Junk longer than the largest page after the last page: that page is still found.
        LengthCase{"OggWithJunkAfter", true, [] { return title() + std::string(100000, 'x'); }, kAsTitle},
        LengthCase{"OggOfItsFirstPageAlone", true, [] { return title().substr(0, title().find("OggS", 4)) + std::string(100, 'x'); },
                   std::nullopt},
        LengthCase{"OggWithoutVorbis", true, [] { return "OggS" + std::string(4000, 'x'); }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
