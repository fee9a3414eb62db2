// The mixer's clips, on SDL's dummy audio driver: loading returns at once while the samples are
// decoded on a worker, a clip played before its decode has ended plays whole, a decode that fails
// is logged and leaves its clip silent, and the device goes cleanly with decodes still going on.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>

#include "platform/backends/sdl/mixer_audio.h"
#include "platform/core/log.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

fs::path sound(const std::string& file) { return test::gameAssets() / "sounds" / file; }

int linesMentioning(const Log& log, const std::string& text) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

// Each decode waits on the worker until a play asks for its clip, so that the play surely comes
// before the decode has ended.
struct HeldDecodes {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::once_flag once;
  int waits = 0;
  void releaseAll() {
    std::call_once(once, [this] { release.set_value(); });
  }
  MixerAudio::DecodeHooks hooks() {
    return {[this](const fs::path&) { released.wait(); },
            [this] {
              ++waits;
              releaseAll();
            }};
  }
  // Lets the decodes go before the device waits for them, whatever the test did.
  struct Guard {
    HeldDecodes& held;
    ~Guard() { held.releaseAll(); }
  };
};

class MixerClips : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { log.setEcho(false); }
  Log log;
};

TEST_P(MixerClips, AClipPlayedBeforeItsDecodeEndsPlaysWholeAsTheMixersOwnLoaderDecodesIt) {
  HeldDecodes held;
  std::string error;
  auto audio = MixerAudio::open(log, &error, held.hooks());
  ASSERT_TRUE(audio) << error;
  HeldDecodes::Guard guard{held};
  auto clip = audio->loadClip(sound(GetParam()));
  ASSERT_TRUE(clip);
  int channel = audio->openChannel();
  audio->play(channel, clip->handle, false, 1.0f);
  EXPECT_EQ(held.waits, 1) << "the play did not find the decode going on";
  Mix_Chunk* playing = Mix_GetChunk(channel);
  ASSERT_NE(playing, nullptr);
  EXPECT_TRUE(audio->isPlaying(channel));

  Mix_Chunk* reference = Mix_LoadWAV(sound(GetParam()).c_str());
  ASSERT_NE(reference, nullptr) << Mix_GetError();
  ASSERT_EQ(playing->alen, reference->alen);
  EXPECT_EQ(std::memcmp(playing->abuf, reference->abuf, reference->alen), 0);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  const double seconds = reference->alen / (double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8));
  EXPECT_NEAR(clip->lengthSeconds, seconds, 1e-3);
  Mix_FreeChunk(reference);
  EXPECT_EQ(linesMentioning(log, "Audio:"), 0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, MixerClips, ::testing::Values("music_title.ogg", "sound_clear.wav"));

struct BrokenClip {
  const char* name;
  const char* file;
  // The broken copy of a game sound.
  std::string (*breaks)(std::string bytes);
  bool loads;  // whether loading can tell the length from the headers, and so returns a clip
};

std::string unknownWavEncoding(std::string b) {
  b[20] = 0x55;  // the fmt chunk's format tag: MPEG audio, which the loader does not decode
  b[21] = 0;
  return b;
}
std::string oggCutInItsHeaders(std::string b) {
  size_t second = b.find("OggS", 4);
  return b.substr(0, second + 64);
}
std::string oggWithoutVorbis(std::string b) {
  std::fill(b.begin() + 28, b.begin() + 64, 'x');
  return b;
}

class BrokenClips : public ::testing::TestWithParam<BrokenClip> {
 protected:
  void SetUp() override { log.setEcho(false); }
  Log log;
};

TEST_P(BrokenClips, AFailedDecodeIsLoggedOnceAndItsClipStaysSilent) {
  const BrokenClip& c = GetParam();
  fs::path dir = test::freshTempDir("broken-clip");
  fs::path file = dir / c.file;
  test::writeBytes(file, c.breaks(test::readBytes(sound(c.file))));
  {
    std::string error;
    auto audio = MixerAudio::open(log, &error);
    ASSERT_TRUE(audio) << error;
    auto clip = audio->loadClip(file);
    ASSERT_EQ(clip.has_value(), c.loads);
    if (clip) {
      int channel = audio->openChannel();
      audio->play(channel, clip->handle, true, 1.0f);
      EXPECT_FALSE(audio->isPlaying(channel));
      audio->advance(0.025);
    }
    EXPECT_EQ(linesMentioning(log, "Audio: cannot load " + file.string()), 1);
  }
  EXPECT_EQ(linesMentioning(log, "Audio: cannot load " + file.string()), 1);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenClips,
    ::testing::Values(BrokenClip{"UnknownWavEncoding", "sound_button.wav", unknownWavEncoding, true},
                      BrokenClip{"OggCutInItsHeaders", "music_title.ogg", oggCutInItsHeaders, true},
                      BrokenClip{"OggWithoutVorbis", "music_over.ogg", oggWithoutVorbis, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MixerClipsInFlight, TheDeviceGoesWhileEveryDecodeIsStillGoingOn) {
  Log log;
  log.setEcho(false);
  std::atomic<int> started{0};
  std::promise<void> allStarted;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(test::gameAssets() / "sounds")) files += entry.is_regular_file();
  MixerAudio::DecodeHooks hooks;
  hooks.beforeDecode = [&](const fs::path&) {
    if (++started == files) allStarted.set_value();
  };
  std::string error;
  auto audio = MixerAudio::open(log, &error, hooks);
  ASSERT_TRUE(audio) << error;
  for (const auto& entry : fs::directory_iterator(test::gameAssets() / "sounds"))
    ASSERT_TRUE(audio->loadClip(entry.path())) << entry.path();
  allStarted.get_future().wait();
  audio.reset();
  EXPECT_EQ(linesMentioning(log, "Audio:"), 0);
}

}  // namespace
}  // namespace rr
