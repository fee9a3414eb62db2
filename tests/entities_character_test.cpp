// The title screens' character: its walk and arrival, the restart with LOOP, the sprite cycle, and
// the music it keeps going while it walks (and leaves alone once it has arrived).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/audio/music_player_script.h"
#include "game/entities/character_script.h"
#include "platform/draw/displays.h"
#include "platform/platform.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;
using test::TestGameOptions;

struct Walk {
  float startX, startY, targetX, targetY;
  float speedX = 2.5f, speedY = 2.5f;
  bool loop = false;
};

// The stage-select scene with the sound on: its music player is the only thing that plays there.
// The character is added with the walk given, its sprites and, unless told otherwise, the scene's
// music player.
class CharacterTest : public ::testing::Test {
 protected:
  CharacterTest()
      : game("Stage", TestGameOptions{.settings = {{"INITIAL", 1}, {"SOUND", 1}}}) {}

  CharacterScript& add(const Walk& w, bool withMusic = true, int32_t track = 0) {
    music = game.find<MusicPlayerScript>("MUSIC_PLAYER");
    SceneObject& o = game.world().createObject("CHARACTER");
    o.addComponent<SpriteRenderer>();
    auto& c = o.addComponent<CharacterScript>();
    c.START_X = w.startX;
    c.START_Y = w.startY;
    c.TARGET_X = w.targetX;
    c.TARGET_Y = w.targetY;
    c.SPEED_X = w.speedX;
    c.SPEED_Y = w.speedY;
    c.LOOP = w.loop;
    for (const char* name : {"title_character_1", "title_character_2", "title_character_3"})
      c.ANIMATIONS.push_back(game.engine().pictures().get(name));
    if (withMusic) c.MUSIC_PLAYER = music;
    c.MUSIC_TRACK = track;
    character = &c;
    return c;
  }
  Vec3 shown() const { return character->object().localPosition(); }
  int plays(const std::string& clip) {
    auto& p = game.engine().audio().plays();
    auto it = p.find(clip);
    return it == p.end() ? 0 : it->second;
  }

  TestGame game;
  MusicPlayerScript* music = nullptr;
  CharacterScript* character = nullptr;
};

// Where the character is shown after each frame, from its first tick on.
struct PathCase {
  const char* name;
  Walk walk;
  std::vector<Vec2> shownAfterEachFrame;
};

class CharacterPathTest : public CharacterTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(CharacterPathTest, ShownWhereTheWalkHasGot) {
  const PathCase& c = GetParam();
  add(c.walk);
  for (size_t i = 0; i < c.shownAfterEachFrame.size(); ++i) {
    game.frame();
    Vec3 p = shown();
    EXPECT_EQ(p.x, c.shownAfterEachFrame[i].x) << "frame " << i;
    EXPECT_EQ(p.y, c.shownAfterEachFrame[i].y) << "frame " << i;
    EXPECT_EQ(p.z, 0.0f) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Walks, CharacterPathTest,
    ::testing::Values(
        // With LOOP the target is shown for exactly one frame, the start in the next, with no step.
        PathCase{"LoopShowsTheTargetForOneFrame", {0, 0, 5, 0, 2.5f, 2.5f, true},
                 {{2.5f, 0}, {5, 0}, {0, 0}, {2.5f, 0}, {5, 0}, {0, 0}}},
        // Without LOOP it stays on the target for good.
        PathCase{"WithoutLoopStaysOnTheTarget", {0, 0, 5, 0}, {{2.5f, 0}, {5, 0}, {5, 0}, {5, 0}}},
        // The last step lands on the target instead of passing it, in either direction.
        PathCase{"LastStepLandsOnTheTarget", {10, 10, 4, 13, 4, 2}, {{6, 12}, {4, 13}, {4, 13}}},
        // The axes step on their own speeds; the walk ends when both have arrived.
        PathCase{"AxesArriveApart", {0, 0, 4, 3, 2, 1, true}, {{2, 1}, {4, 2}, {4, 3}, {0, 0}}},
        // Start equal to target: arrives in the first tick, restarts in the second, and so on.
        PathCase{"StartOnTheTarget", {7, -3, 7, -3, 2.5f, 2.5f, true}, {{7, -3}, {7, -3}, {7, -3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, StartShowsTheStartPointBeforeTheFirstTick) {
  auto& c = add({-100, 50, 100, 50});
  c.onStart();
  EXPECT_EQ(shown(), (Vec3{-100, 50, 0}));
  EXPECT_TRUE(c.boolIsInitail);
}

TEST_F(CharacterTest, SpawnMovesTheTargetAtOnceAndTheStartAtTheRestart) {
  auto& c = add({0, 0, 100, 0, 10, 10, true});
  game.frame();  // at 10
  c.spawnCharacter(-50, 20, 0, 0);
  game.frame();  // 20: arrived on the new target
  EXPECT_EQ(shown().x, 20.0f);
  EXPECT_FALSE(c.boolIsInitail);
  game.frame();  // the restart goes to the new start
  EXPECT_EQ(shown().x, -50.0f);
}

TEST_F(CharacterTest, SpritesCycleEveryFrameDelayFramesAlsoAfterArrival) {
  auto& c = add({0, 0, 0, 0});
  c.FRAME_DELAY = 2;
  auto* display = c.object().getComponent<SpriteRenderer>();
  std::vector<int> shownSprite;
  for (int i = 0; i < 7; ++i) {
    game.frame();
    int index = -1;
    for (size_t s = 0; s < c.ANIMATIONS.size(); ++s)
      if (display->sprite() == c.ANIMATIONS[s]) index = static_cast<int>(s);
    shownSprite.push_back(index);
  }
  EXPECT_EQ(shownSprite, (std::vector<int>{0, 1, 1, 2, 2, 0, 0}));
}

// Which track the character keeps going.
struct TrackCase {
  int32_t track;
  bool title;
  bool over;
};

class CharacterMusicTrackTest : public CharacterTest,
                                public ::testing::WithParamInterface<TrackCase> {};

TEST_P(CharacterMusicTrackTest, KeepsItsTrackGoing) {
  const TrackCase& c = GetParam();
  add({0, 0, 1000, 0}, true, c.track);
  game.frame();
  EXPECT_EQ(music->isPlayMusicTitle(), c.title);
  EXPECT_EQ(music->isPlayMusicOver(), c.over);
  EXPECT_FALSE(music->isPlayMusicPlay());
}

INSTANTIATE_TEST_SUITE_P(Tracks, CharacterMusicTrackTest,
                         ::testing::Values(TrackCase{0, true, false}, TrackCase{1, true, false},
                                           TrackCase{2, false, true}, TrackCase{-4, true, false}),
                         [](const auto& info) {
                           return "Track" + std::to_string(info.index);
                         });

TEST_F(CharacterTest, MusicStoppedWhileWalkingStartsAgainInTheNextFrame) {
  add({0, 0, 1000, 0});
  game.frame(3);
  EXPECT_EQ(plays("music_title"), 1);  // started once, then left playing
  music->StopMusic();
  game.frame();
  EXPECT_TRUE(music->isPlayMusicTitle());
  EXPECT_EQ(plays("music_title"), 2);
}

TEST_F(CharacterTest, MusicIsLeftAloneOnceArrivedWithoutLoop) {
  add({0, 0, 5, 0});
  game.frame(2);  // arrives in the second tick: its check still runs
  EXPECT_TRUE(music->isPlayMusicTitle());
  music->StopMusic();
  game.frame(20);
  EXPECT_FALSE(music->isPlayMusicTitle());
  EXPECT_EQ(plays("music_title"), 1);
}

TEST_F(CharacterTest, StartOnTheTargetWithLoopChecksTheMusicEverySecondFrame) {
  add({3, 3, 3, 3, 2.5f, 2.5f, true});
  std::vector<bool> restarted;
  for (int i = 0; i < 6; ++i) {
    game.frame();
    restarted.push_back(music->isPlayMusicTitle());
    music->StopMusic();
  }
  EXPECT_EQ(restarted, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(CharacterTest, WithoutMusicPlayerWalksAndAnimatesInSilence) {
  auto& c = add({0, 0, 10, 0}, false);
  c.FRAME_DELAY = 1;
  game.frame(2);
  EXPECT_EQ(shown().x, 5.0f);
  EXPECT_EQ(c.intFrame, 2);
  EXPECT_TRUE(game.engine().audio().plays().empty());
}

TEST_F(CharacterTest, SoundSwitchOffKeepsTheMusicSilent) {
  game.store().setInt("SOUND", 0);
  add({0, 0, 1000, 0});
  game.frame(5);
  EXPECT_FALSE(music->isPlayMusicTitle());
  EXPECT_EQ(plays("music_title"), 0);
}

}  // namespace
}  // namespace rr

// ---- the screens that carry the character ----

namespace rr {
namespace {

struct ScreenCase {
  const char* scene;
  const char* music;
};

class CharacterScreenTest : public ::testing::TestWithParam<ScreenCase> {};

// The title, game-over and share screens play their music from the first frame: a first run has
// the sound on.
TEST_P(CharacterScreenTest, ScreenPlaysItsMusic) {
  auto dir = test::freshTempDir("screen-music");
  auto r = test::runGame("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy",
                         std::string("--headless --frames 20 --dump - --scene ") + GetParam().scene +
                             " --data-dir '" + dir.string() + "'");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.err;
  auto d = nlohmann::json::parse(r.out);
  EXPECT_EQ(d["playing"], nlohmann::json::array({GetParam().music}));
  EXPECT_EQ(d["objects"]["CHARACTER"]["active"], true);
}

INSTANTIATE_TEST_SUITE_P(Screens, CharacterScreenTest,
                         ::testing::Values(ScreenCase{"Intro", "music_title"},
                                           ScreenCase{"Over", "music_over"},
                                           ScreenCase{"Share", "music_title"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace rr
