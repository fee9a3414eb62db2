// Whole runs over the real play scenes: a run whose hit points and extra lives run out ends in
// "Over", a stage cleared with lives to spare unlocks the next stage and goes on in it, and over a
// long run everything the level generator lays stays on the field and leaves it again.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

std::string statusText(test::TestGame& game) {
  Text* status = game.find<Text>("UI_STATUS");
  return status ? status->text() : std::string();
}

// Frames until the active scene is no longer `scene`, at most `limit`.
int playUntilTheSceneChanges(test::TestGame& game, const std::string& scene, int limit) {
  int frames = 0;
  while (game.activeScene() == scene && frames < limit) {
    game.frame();
    ++frames;
  }
  return frames;
}

// A player who never moves stands in the field's traffic, so every run of it is lost in the end,
// whatever the seed; the extra lives only put the end off, one full set of hit points each.
struct LostRunCase {
  const char* name;
  uint64_t seed;
  int32_t extraLives;
};

class LostRun : public ::testing::TestWithParam<LostRunCase> {};

TEST_P(LostRun, EndsInOverWithoutUnlockingAndWithEveryExtraLifeSpent) {
  const LostRunCase& c = GetParam();
  test::TestGameOptions options{.seed = c.seed, .settings = {{"INITIAL", 1}}};
  if (c.extraLives > 0) options.settings.push_back({"COIN1UP", c.extraLives});
  test::TestGame game("Stage1", options);
  bool sawOhNo = false;
  int frames = 0;
  while (game.activeScene() == "Stage1" && frames < 20000) {
    game.frame();
    ++frames;
    if (game.activeScene() == "Stage1" && statusText(game) == "OH! NO") sawOhNo = true;
  }
  EXPECT_EQ(game.loadedScenes(), std::vector<std::string>{"Over"})
      << "after " << frames << " frames";
  EXPECT_TRUE(sawOhNo) << "the stage said nothing of the loss";
  EXPECT_EQ(game.store().getInt("COIN1UP", 0), 0);
  EXPECT_EQ(game.store().getInt("UNLOCK_STAGE_2", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(StandingStill, LostRun,
                         ::testing::Values(LostRunCase{"NoExtraLivesSeed1", 1, 0},
                                           LostRunCase{"NoExtraLivesSeed42", 42, 0},
                                           LostRunCase{"TwoExtraLivesSeed7", 7, 2},
                                           LostRunCase{"TwoExtraLivesSeed11", 11, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The built-in player uncovers the picture of every stage; with lives to spare the clear unlocks
// the stage the cleared one leads to and play goes on there. The sixth leads to the ending, whose
// button starts the next lap on the first.
struct ClearCase {
  const char* stage;
  uint64_t seed;
  const char* next;
  const char* unlockKey;
};

class ClearedStage : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearedStage, UnlocksTheNextStageAndGoesOnInIt) {
  const ClearCase& c = GetParam();
  // A store with every stage locked, the one to come included.
  test::TestGame game(
      c.stage, {.seed = c.seed, .autoplay = true, .settings = {{"INITIAL", 1}, {"COIN1UP", 99}}});
  ASSERT_EQ(game.store().getInt(c.unlockKey, 0), 0);
  int frames = playUntilTheSceneChanges(game, c.stage, 20000);
  ASSERT_EQ(game.loadedScenes(), std::vector<std::string>{c.next})
      << "after " << frames << " frames";
  EXPECT_EQ(game.store().getInt(c.unlockKey, 0), 1);
  EXPECT_GT(game.store().getInt("COIN1UP", 0), 0);
  // The next stage is played, not merely loaded: its field sends something within 400 frames,
  // the entry walk and the stage's grace before its first formation (up to 150 ticks) included
  // (a fast field may be empty again between two formations).
  bool sawTraffic = false;
  for (int i = 0; i < 400 && !sawTraffic; ++i) {
    game.frame();
    sawTraffic = game.world().countWithTag("Enemy") + game.world().countWithTag("Enemy_Block") +
                     game.world().countWithTag("Obstacle") >
                 0;
  }
  EXPECT_EQ(game.activeScene(), c.next);
  EXPECT_TRUE(sawTraffic) << "nothing came in " << c.next;
}

INSTANTIATE_TEST_SUITE_P(BuiltInPlayer, ClearedStage,
                         ::testing::Values(ClearCase{"Stage1", 7, "Stage2", "UNLOCK_STAGE_2"},
                                           ClearCase{"Stage2", 2, "Stage3", "UNLOCK_STAGE_3"},
                                           ClearCase{"Stage3", 3, "Stage4", "UNLOCK_STAGE_4"},
                                           ClearCase{"Stage4", 4, "Stage5", "UNLOCK_STAGE_5"},
                                           ClearCase{"Stage5", 5, "Stage6", "UNLOCK_STAGE_6"}),
                         [](const auto& info) { return std::string(info.param.stage); });

TEST(ClearedLastStage, ShowsTheEndingWithEveryPictureThenTheNextLap) {
  std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> settings = {
      {"INITIAL", 1}, {"COIN1UP", 99}};
  for (int n = 2; n <= 6; ++n) settings.push_back({"UNLOCK_STAGE_" + std::to_string(n), 1});
  test::TestGame game("Stage6", {.seed = 6, .autoplay = true, .settings = settings});
  ASSERT_EQ(game.store().getInt("CLEAR_STAGE_6", 0), 0);
  int frames = playUntilTheSceneChanges(game, "Stage6", 20000);
  ASSERT_EQ(game.loadedScenes(), std::vector<std::string>{"Ending"}) << "after " << frames;
  EXPECT_EQ(game.store().getInt("CLEAR_STAGE_6", 0), 1);
  EXPECT_EQ(game.store().getInt("UNLOCK_STAGE_1", 0), 1);
  game.frame();
  for (int n = 1; n <= 6; ++n) {
    auto* picture = game.find<Image>("GALLERY_PICTURE_" + std::to_string(n));
    ASSERT_NE(picture, nullptr) << n;
    ASSERT_NE(picture->sprite(), nullptr) << n;
    EXPECT_EQ(picture->sprite()->name, "hidden_stage_" + std::to_string(n));
  }
  EXPECT_EQ(game.find<Text>("UI_TITLE")->text(), "ALL STAGES CLEAR");
  // Its button's own handlers (the built-in player's finger is on the screen all the time).
  for (const HandlerBinding& h : game.find<Button>("BUTTON_NEXT_LAP")->onClick) h();
  game.frame(3);
  EXPECT_EQ(game.loadedScenes(), std::vector<std::string>{"Stage1"});
}

// What the level generator lays, and the shots of the enemies and the player.
const std::set<std::string> kFieldTags = {"Obstacle", "Point",        "Enemy",        "Enemy_Block",
                                          "Item",     "Bullet_Enemy", "Bullet_Player"};

// The field is the screen (720 x 1280 units, centred on the origin) and a border four objects
// (64 units) wide around it, where the longest formation, four enemies in a queue, waits to
// enter. The slowest object crosses the field and its border at 3 units a tick in about 600 ticks.
constexpr float kHalfFieldW = 360.0f + 4 * 64.0f;
constexpr float kHalfFieldH = 640.0f + 4 * 64.0f;
constexpr int kLongestStay = 1000;

// A player standing still takes every hit; enough extra lives keep the stage in play while the
// generator cycles through its phases again and again. The number of objects stays bounded
// because each one that is laid leaves again after its way across, while new ones keep coming.
class LongRun : public ::testing::TestWithParam<const char*> {};

TEST_P(LongRun, EverythingLaidStaysOnTheFieldAndLeavesAgain) {
  const std::string scene = GetParam();
  test::TestGame game(scene, {.seed = 7, .settings = {{"COIN1UP", 1000000}}});
  size_t sceneObjects = 0;
  for (auto& o : game.world().objects()) sceneObjects += o->fromSceneFile() ? 1 : 0;
  std::map<uint64_t, int> firstSeen;
  int lastArrival = 0;
  int failures = 0;  // reported once each, not on every frame
  for (int frame = 1; frame <= 20000 && failures < 5; ++frame) {
    game.frame();
    ASSERT_EQ(game.activeScene(), scene) << "frame " << frame;
    size_t own = 0;
    for (auto& o : game.world().objects()) {
      if (o->fromSceneFile()) {
        ++own;
        continue;
      }
      if (!kFieldTags.count(o->tag())) {
        ADD_FAILURE() << "frame " << frame << ": an object tagged \"" << o->tag()
                      << "\" is neither the scene's nor the field's";
        ++failures;
        continue;
      }
      auto [seen, arrived] = firstSeen.try_emplace(o->id(), frame);
      if (arrived) lastArrival = frame;
      Vec3 p = o->worldPosition();
      if (!(std::fabs(p.x) <= kHalfFieldW && std::fabs(p.y) <= kHalfFieldH)) {
        ADD_FAILURE() << "frame " << frame << ": " << o->tag() << " at (" << p.x << ", " << p.y
                      << ") is off the field";
        ++failures;
      }
      if (frame - seen->second > kLongestStay) {
        ADD_FAILURE() << "frame " << frame << ": " << o->tag() << " at (" << p.x << ", " << p.y
                      << ") has stayed since frame " << seen->second;
        ++failures;
      }
    }
    ASSERT_EQ(own, sceneObjects) << "frame " << frame << ": the scene's own objects changed";
  }
  EXPECT_GT(firstSeen.size(), 100u) << "the generator hardly laid anything";
  EXPECT_GT(lastArrival, 20000 - kLongestStay) << "the generator stopped laying";
  EXPECT_LT(game.store().getInt("COIN1UP", 0), 1000000)
      << "nothing on the field reached the player";
}

INSTANTIATE_TEST_SUITE_P(PlayScenes, LongRun,
                         ::testing::Values("Stage1", "Stage2", "Stage3", "Stage4", "Stage5",
                                           "Stage6"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace rr
