// A long OGG clip decoded in parts side by side gives the very bytes of a decode from its start to
// its end, whatever the count of parts and the mixer's format; a clip that cannot be cut so
// (resampled, damaged part-way) is decoded from start to end, with what that gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backends/sdl/vorbis_decoder.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

struct PartsCase {
  const char* name;
  const char* clip;
  MixerFormat format;
  std::vector<size_t> parts;
};

class VorbisParts : public ::testing::TestWithParam<PartsCase> {};

std::vector<Uint8> decoded(const fs::path& file, const MixerFormat& format, size_t parts) {
  std::vector<Uint8> samples;
  std::string error;
  EXPECT_TRUE(decodeVorbis(file, format, samples, error, parts)) << error;
  return samples;
}

TEST_P(VorbisParts, GiveTheBytesOfADecodeInTurn) {
  const PartsCase& c = GetParam();
  const fs::path file = test::gameAssets() / "sounds" / c.clip;
  const std::vector<Uint8> inTurn = decoded(file, c.format, 1);
  ASSERT_GT(inTurn.size(), 44100u * 2 * 10) << "a clip long enough to be cut";
  for (size_t parts : c.parts) {
    const std::vector<Uint8> cut = decoded(file, c.format, parts);
    ASSERT_EQ(cut.size(), inTurn.size()) << parts << " parts";
    size_t first = 0;
    while (first < cut.size() && cut[first] == inTurn[first]) ++first;
    EXPECT_EQ(first, cut.size()) << parts << " parts differ from byte " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VorbisParts,
    ::testing::Values(
        // The game's mixer: mono clips made stereo.
        PartsCase{"StereoFromMono", "music_title.ogg", {44100, AUDIO_S16SYS, 2}, {2, 3, 7, 16, 61}},
        PartsCase{"MonoAsItIs", "music_play.ogg", {44100, AUDIO_S16SYS, 1}, {2, 5}},
        PartsCase{"FloatSamples", "music_over.ogg", {44100, AUDIO_F32SYS, 2}, {3, 8}},
        // A resampler carries state from part to part: such a clip is decoded in turn.
        PartsCase{"Resampled", "music_title.ogg", {48000, AUDIO_S16SYS, 2}, {4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pages missing in the middle end a decode in turn there, keeping what came before; parts after
// the gap must not bring back what a decode in turn never reaches.
TEST(VorbisPartsDamaged, AGapPartWayEndsTheClipWhereADecodeInTurnEndsIt) {
  const fs::path dir = test::freshTempDir("vorbis-gap");
  const std::string whole = test::readBytes(test::gameAssets() / "sounds" / "music_title.ogg");
  // Drop one page from the middle: from one "OggS" capture pattern to the next.
  const size_t middle = whole.size() / 2;
  const size_t page = whole.find("OggS", middle);
  const size_t next = whole.find("OggS", page + 4);
  ASSERT_NE(next, std::string::npos);
  test::writeBytes(dir / "gap.ogg", whole.substr(0, page) + whole.substr(next));
  const MixerFormat format{44100, AUDIO_S16SYS, 2};
  const std::vector<Uint8> inTurn = decoded(dir / "gap.ogg", format, 1);
  for (size_t parts : {2u, 4u, 9u}) EXPECT_EQ(decoded(dir / "gap.ogg", format, parts), inTurn) << parts;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rr
