// The music and sound-effect players against the simulated audio channels: pools, busy rules,
// volumes, the sound switch read on every request and the track that the sound button resumes.
#include <gtest/gtest.h>

#include <functional>

#include "game/audio/music_player_script.h"
#include "game/audio/sound_player_script.h"
#include "platform/platform.h"
#include "tests/flow_test_support.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;
using test::TestGameOptions;

// Counts by component type, so a playing channel, an idle one and one in a pool all add one.
// Comparing two counts shows whether a player added channels to its object in between.
int channelsOn(const SceneObject& o) {
  int n = 0;
  for (auto& c : o.components())
    if (dynamic_cast<const AudioChannel*>(c.get())) ++n;
  return n;
}

// Looks the clip up with find, so one that has not been played reads as 0. Tests use the number to
// tell a request that started a sound from one that was dropped.
int playsOf(TestGame& g, const std::string& clip) {
  auto& plays = g.engine().audio().plays();
  auto it = plays.find(clip);
  return it == plays.end() ? 0 : it->second;
}

// The two players of the stage-select scene (nothing else there makes a sound), started, with the
// sound switch as given. Time then moves only through advance(), so the channels' states are
// exactly what the requests made them.
class AudioPlayersTest : public ::testing::Test {
 protected:
  // Loads the scene and fills the pointers the tests use, so each test calls it before anything
  // else. It returns void because ASSERT_NE needs that.
  void start(std::optional<int32_t> sound = 1) {
    TestGameOptions options{.settings = {{"INITIAL", 1}}};
    // Tests whether a value is present, not what it is: 0 is still written to the settings, and an
    // empty optional leaves "SOUND" unset.
    if (sound) options.settings.push_back({"SOUND", *sound});
    game = std::make_unique<TestGame>("Stage", options);
    // One frame lets the scripts start, which is when they make their channels.
    game->frame();
    music = game->find<MusicPlayerScript>("MUSIC_PLAYER");
    sound_ = game->find<SoundPlayerScript>("SOUND_PLAYER");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound_, nullptr);
  }
  // Moves the simulated audio alone; no scene frame runs, so no script can make a request in
  // between.
  void advance(double seconds) { game->audio().advance(seconds); }

  std::unique_ptr<TestGame> game;
  // Both pointers refer to scripts inside game, which owns them; they are null until start() has
  // run.
  MusicPlayerScript* music = nullptr;
  SoundPlayerScript* sound_ = nullptr;
};

// The 32 effect channels are three pools of ten (attack, dead, hit) plus one each for orb and
// button; the 3 music channels are one per track. Fifty attack requests far exceed a pool of ten,
// so a player that made channels on demand would raise the count.
TEST_F(AudioPlayersTest, ChannelsAreMadeOnceAtStart) {
  start();
  EXPECT_EQ(channelsOn(music->object()), 3);
  EXPECT_EQ(channelsOn(sound_->object()), 32);
  EXPECT_EQ(music->currentMusic(), MusicPlayerScript::kMusicTitle);
  for (int i = 0; i < 50; ++i) sound_->PlaySoundAttack();
  game->frame(5);
  EXPECT_EQ(channelsOn(sound_->object()), 32);
}

// The pooled effects: ten at once, the eleventh dropped, then the lowest free slot, each with its
// own volume.
// Free functions rather than pointers to members: the cases stay plain data.
struct PoolCase {
  const char* name;
  void (*play)(SoundPlayerScript&);
  // Returns a reference to the player's own pool, so the test sees its channels change. The
  // lambdas below say decltype(auto) to keep that reference; a plain auto would return a copy and
  // no longer convert to this pointer type.
  const SoundPlayerScript::Pool& (*pool)(const SoundPlayerScript&);
  const char* clip;
  float volume;
};

// Takes the parameter through WithParamInterface because the fixture is already a Test;
// TestWithParam would bring in a second Test base.
class PooledEffectTest : public AudioPlayersTest, public ::testing::WithParamInterface<PoolCase> {};

// Two batches of five start 0.05 s apart, so that later one half of the pool has ended while the
// other still plays.
TEST_P(PooledEffectTest, TenOverlapEleventhDroppedLowestFreeSlotNext) {
  const PoolCase& c = GetParam();
  start();
  const auto& pool = c.pool(*sound_);
  for (int i = 0; i < 5; ++i) c.play(*sound_);
  advance(0.05);
  for (int i = 0; i < 5; ++i) c.play(*sound_);
  // Ten requests have been made and each channel of the pool must be playing, so the pool can hold
  // no more than ten.
  for (const AudioChannel* ch : pool) {
    ASSERT_TRUE(ch->isPlaying());
    EXPECT_EQ(ch->clip()->name, c.clip);
    EXPECT_FLOAT_EQ(ch->volume, c.volume);
  }
  EXPECT_EQ(playsOf(*game, c.clip), 10);
  c.play(*sound_);
  EXPECT_EQ(playsOf(*game, c.clip), 10) << "the eleventh request is dropped";

  // Let the first five end (they started 0.05 s earlier than the others).
  const float length = pool[0]->clip()->lengthSeconds;
  // For a clip of length L the first batch is now at L + 0.01 s and has ended, while the second is
  // at L - 0.04 s and still plays.
  advance(length - 0.05 + 0.01);
  for (size_t i = 0; i < 10; ++i) ASSERT_EQ(pool[i]->isPlaying(), i >= 5) << i;
  // Slots 0 to 4 are free here; the request must take 0 and leave 1 to 4 idle.
  c.play(*sound_);
  EXPECT_TRUE(pool[0]->isPlaying());
  for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(pool[i]->isPlaying()) << i;
  EXPECT_EQ(playsOf(*game, c.clip), 11);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, PooledEffectTest,
    ::testing::Values(
        PoolCase{"Attack", [](SoundPlayerScript& s) { s.PlaySoundAttack(); },
                 [](const SoundPlayerScript& s) -> decltype(auto) { return s.attackPool(); },
                 "sound_attack", 0.025f},
        PoolCase{"Dead", [](SoundPlayerScript& s) { s.PlaySoundDead(); },
                 [](const SoundPlayerScript& s) -> decltype(auto) { return s.deadPool(); },
                 "sound_dead", 1.0f},
        PoolCase{"Hit", [](SoundPlayerScript& s) { s.PlaySoundHit(); },
                 [](const SoundPlayerScript& s) -> decltype(auto) { return s.hitPool(); },
                 "sound_hit", 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

// The single-channel effects: a second request while the first plays is dropped, not restarted.
struct SingleCase {
  const char* name;
  void (*play)(SoundPlayerScript&);
  const AudioChannel* (*channel)(const SoundPlayerScript&);
  const char* clip;
};

class SingleEffectTest : public AudioPlayersTest,
                         public ::testing::WithParamInterface<SingleCase> {};

// The times tell a dropped request from a restart. The second request comes at 0.6 of the length,
// and the check at 1.1: the first play has ended by then, but a restarted one would be only
// halfway through.
TEST_P(SingleEffectTest, SecondRequestWhilePlayingIsDropped) {
  const SingleCase& c = GetParam();
  start();
  const AudioChannel* ch = c.channel(*sound_);
  c.play(*sound_);
  ASSERT_TRUE(ch->isPlaying());
  EXPECT_FLOAT_EQ(ch->volume, 1.0f);
  const float length = ch->clip()->lengthSeconds;
  advance(length * 0.6);
  c.play(*sound_);
  EXPECT_EQ(playsOf(*game, c.clip), 1);
  advance(length * 0.5);
  EXPECT_FALSE(ch->isPlaying()) << "a restart would still be playing";
  c.play(*sound_);
  EXPECT_TRUE(ch->isPlaying());
  EXPECT_EQ(playsOf(*game, c.clip), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, SingleEffectTest,
    ::testing::Values(
        SingleCase{"Orb", [](SoundPlayerScript& s) { s.PlaySoundOrb(); },
                   [](const SoundPlayerScript& s) -> decltype(auto) { return s.orbChannel(); },
                   "sound_orb"},
        SingleCase{"Button", [](SoundPlayerScript& s) { s.PlaySoundButton(); },
                   [](const SoundPlayerScript& s) -> decltype(auto) { return s.buttonChannel(); },
                   "sound_button"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioPlayersTest, PlayTrackLeavesTheTitleTrackRunningUnderIt) {
  start();
  music->PlayMusicTitle();
  music->PlayMusicPlay();
  EXPECT_TRUE(music->isPlayMusicTitle());
  EXPECT_TRUE(music->isPlayMusicPlay());
  EXPECT_FALSE(music->isPlayMusicOver());
  EXPECT_EQ(music->currentMusic(), MusicPlayerScript::kMusicPlay);
  advance(60.0);
  EXPECT_TRUE(music->isPlayMusicTitle()) << "tracks loop";
}

// Finds the track's channel by its playing state; another track playing at the same time would
// fail the name check.
TEST_F(AudioPlayersTest, TracksLoopAtAQuarterVolume) {
  start();
  music->PlayMusicOver();
  for (auto& c : music->object().components())
    if (auto* ch = dynamic_cast<AudioChannel*>(c.get()); ch && ch->isPlaying()) {
      EXPECT_EQ(ch->clip()->name, "music_over");
      EXPECT_TRUE(ch->loop);
      EXPECT_FLOAT_EQ(ch->volume, 0.25f);
    }
}

// Unlike the effects, a request for a track that is already playing counts as a new play.
TEST_F(AudioPlayersTest, TitleAgainRestartsIt) {
  start();
  music->PlayMusicTitle();
  music->PlayMusicTitle();
  EXPECT_EQ(playsOf(*game, "music_title"), 2);
  EXPECT_TRUE(music->isPlayMusicTitle());
}

// After StopMusic() the current track is the one started last; PlayCurrentMusic() starts it alone.
struct ResumeCase {
  const char* name;
  // Runs before StopMusic() and decides which track is current.
  std::function<void(MusicPlayerScript&)> before;
  const char* clip;
};

class ResumeMusicTest : public AudioPlayersTest,
                        public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeMusicTest, PlayCurrentAfterStopRestartsTheLastTrack) {
  start();
  GetParam().before(*music);
  music->StopMusic();
  EXPECT_FALSE(music->isPlayMusicTitle() || music->isPlayMusicPlay() || music->isPlayMusicOver());
  // Read after the case's own requests, so the one extra play can come only from
  // PlayCurrentMusic().
  const int before = playsOf(*game, GetParam().clip);
  music->PlayCurrentMusic();
  EXPECT_EQ(playsOf(*game, GetParam().clip), before + 1);
  // The list must hold this one clip, so a title track that ran under another does not come back
  // with it.
  EXPECT_EQ(game->engine().audio().playing(), std::vector<std::string>{GetParam().clip});
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, ResumeMusicTest,
    ::testing::Values(ResumeCase{"NothingStartedYet", [](MusicPlayerScript&) {}, "music_title"},
                      ResumeCase{"Play", [](MusicPlayerScript& m) { m.PlayMusicPlay(); },
                                 "music_play"},
                      ResumeCase{"OverAfterTitle",
                                 [](MusicPlayerScript& m) {
                                   m.PlayMusicTitle();
                                   m.PlayMusicOver();
                                 },
                                 "music_over"},
                      ResumeCase{"SetCurrentWithoutPlaying",
                                 [](MusicPlayerScript& m) { m.setCurrentMusic(2); }, "music_over"}),
    [](const auto& info) { return std::string(info.param.name); });

// The number 3 is stored as given, although no track answers to it; playing it starts nothing and
// does not reset it.
TEST_F(AudioPlayersTest, UnknownCurrentTrackPlaysNothing) {
  start();
  music->setCurrentMusic(3);
  music->PlayCurrentMusic();
  EXPECT_TRUE(game->engine().audio().playing().empty());
  EXPECT_EQ(music->currentMusic(), 3);
}

// Anything but exactly 1 in "SOUND" silences every request; StopMusic still stops.
class SoundSwitchOffTest : public AudioPlayersTest,
                           public ::testing::WithParamInterface<std::optional<int32_t>> {};

// Title and hit start while the switch is 1, then the stored value changes with no frame in
// between. The requests must therefore read the store themselves, not a value kept from the start.
TEST_P(SoundSwitchOffTest, NothingAudibleButStopStillStops) {
  start(1);
  music->PlayMusicTitle();
  sound_->PlaySoundHit();
  // An optional holding 0 counts as present and is stored; the empty one removes the key.
  if (GetParam())
    game->store().setInt("SOUND", *GetParam());
  else
    game->store().deleteKey("SOUND");
  // A copy, not a reference: a reference would follow later plays and the comparison below would
  // always hold.
  const auto playsBefore = game->engine().audio().plays();
  music->PlayMusicPlay();
  music->PlayMusicOver();
  music->PlayMusicTitle();
  music->PlayCurrentMusic();
  sound_->PlaySoundAttack();
  sound_->PlaySoundDead();
  sound_->PlaySoundHit();
  sound_->PlaySoundOrb();
  sound_->PlaySoundButton();
  EXPECT_EQ(game->engine().audio().plays(), playsBefore);
  EXPECT_EQ(music->currentMusic(), MusicPlayerScript::kMusicTitle);
  music->StopMusic();
  EXPECT_FALSE(music->isPlayMusicTitle());
  // Audio time has not moved since the hit started, so its channel, the first of the pool, is
  // still playing.
  EXPECT_TRUE(sound_->hitPool()[0]->isPlaying()) << "effects already playing go on";
}

INSTANTIATE_TEST_SUITE_P(Values, SoundSwitchOffTest,
                         ::testing::Values(std::optional<int32_t>{0}, std::optional<int32_t>{2},
                                           std::optional<int32_t>{-1}, std::optional<int32_t>{}));

// Here the switch is off before the scene loads, so the empty map also shows that nothing played
// while the scripts started.
TEST(AudioPlayers, SoundOffFromTheStartMakesNoSound) {
  TestGame g("Stage", {.settings = {{"INITIAL", 1}, {"SOUND", 2}}});
  g.frame();
  g.find<MusicPlayerScript>("MUSIC_PLAYER")->PlayMusicTitle();
  g.find<SoundPlayerScript>("SOUND_PLAYER")->PlaySoundOrb();
  EXPECT_TRUE(g.engine().audio().plays().empty());
}

}  // namespace
}  // namespace rr
