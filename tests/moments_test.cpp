// The moments of a play scene, over the real Stage1: the stage clear's fade and banner, the pause
// overlay, the last gaps' glow, the "+N" pop-ups, the flash on a hit enemy and the progress
// percentage; and the gallery of the "Ending" scene by what the store says is cleared.
#include <gtest/gtest.h>

#include <cmath>

#include "game/entities/enemy1_script.h"
#include "game/flow/main_game_script.h"
#include "game/player/cockroach_script.h"
#include "platform/draw/displays.h"
#include "platform/draw/texture.h"
#include "platform/platform.h"
#include "platform/ui/ui.h"
#include "tests/flow_test_support.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;

// Stage1 with the cockroach's entry walk over.
struct Play {
  TestGame game{"Stage1", test::TestGameOptions{.settings = {{"INITIAL", 1}}}};
  MainGameScript* main = nullptr;
  CockroachScript* roach = nullptr;
  Play() {
    game.frame();
    main = game.find<MainGameScript>("MAIN_GAME");
    roach = game.find<CockroachScript>("COCKROACH");
    for (int i = 0; i < 400 && roach->boolIsInitail; ++i) game.frame();
  }
  SpriteRenderer* renderer(const char* name) { return game.find<SpriteRenderer>(name); }
  bool shown(const char* name) {
    SceneObject* o = game.object(name);
    return o && o->activeInHierarchy();
  }
  std::string text(const char* name) { return game.find<Text>(name)->text(); }
};

TEST(StageClearMoment, TheRestOfThePictureFadesInUnderTheBannerBeforeTheNextStage) {
  Play p;
  p.main->addScore(40);
  p.game.frame();
  EXPECT_FALSE(p.renderer("RENDERER_REVEAL")->enabled());
  EXPECT_EQ(p.text("UI_STAGE_CLEAR"), "");
  EXPECT_FALSE(p.shown("STAGE_CLEAR_PANEL")) << "the dim shows only with the banner";

  p.main->Stage2();
  struct Step {
    int frames;
    float alpha;
  };
  for (Step s : {Step{1, 1.0f / 50}, Step{24, 25.0f / 50}, Step{24, 49.0f / 50}}) {
    p.game.frame(s.frames);
    SpriteRenderer* reveal = p.renderer("RENDERER_REVEAL");
    ASSERT_TRUE(reveal->enabled());
    EXPECT_NEAR(reveal->color().a, s.alpha, 1e-4) << "after " << s.frames;
    EXPECT_EQ(reveal->sprite(), p.renderer("BG_CONTENT")->sprite());
  }
  EXPECT_EQ(p.text("UI_STAGE_CLEAR"), "STAGE CLEAR");
  EXPECT_EQ(p.text("UI_STAGE_TALLY"), "STAGE +40\nSCORE 40\nHP 3/3");
  EXPECT_TRUE(p.shown("STAGE_CLEAR_PANEL"));
}

TEST(StageClearMoment, AGameOverShowsNoBanner) {
  Play p;
  p.main->GameOver();
  p.game.frame(30);
  EXPECT_FALSE(p.renderer("RENDERER_REVEAL")->enabled());
  EXPECT_EQ(p.text("UI_STAGE_CLEAR"), "");
}

TEST(PauseMoment, ThePausedPanelShowsWhilePausedAndItsButtonResumes) {
  Play p;
  EXPECT_FALSE(p.shown("PAUSE_PANEL"));
  p.game.click("BUTTON_PAUSE");
  p.game.frame();
  ASSERT_TRUE(p.main->PAUSE);
  ASSERT_TRUE(p.shown("PAUSE_PANEL"));
  EXPECT_EQ(p.text("UI_PAUSED"), "PAUSED");
  p.game.click("BUTTON_RESUME");
  p.game.frame();
  EXPECT_FALSE(p.main->PAUSE);
  EXPECT_FALSE(p.shown("PAUSE_PANEL"));
  // Paused after the run has ended: the end's own screen shows, not the pause.
  p.main->GameOver();
  p.main->OnButtonPausePressed();
  p.game.frame();
  EXPECT_FALSE(p.shown("PAUSE_PANEL"));
}

TEST(LastGapsMoment, TheCoveredGapsGlowOnlyInTheLastTwentiethOfTheGoal) {
  struct Case {
    double reached;  // share of the goal
    bool glow;
  };
  for (Case c : {Case{0.5, false}, Case{0.949, false}, Case{0.951, true}, Case{0.999, true}}) {
    Play p;
    p.roach->intTarget = static_cast<int32_t>(c.reached * p.roach->intMaxTarget);
    p.game.frame(2);
    SpriteRenderer* gaps = p.renderer("RENDERER_GAPS");
    EXPECT_EQ(gaps->enabled(), c.glow) << c.reached;
    if (!c.glow) continue;
    ASSERT_NE(gaps->sprite(), nullptr);
    // Covered pixels glow; an uncovered one far from any gap stays clear.
    const Texture& t = *gaps->sprite()->texture;
    int w = p.roach->BG_PIXELS_W;
    size_t covered = 0;
    while (p.roach->COLOR_BG_PIXELs[covered].a >= 0.5f) ++covered;
    EXPECT_GT(t.getPixel(static_cast<int>(covered) % w, static_cast<int>(covered) / w).a, 0.5f);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) p.roach->COLOR_BG_PIXELs[static_cast<size_t>(y * w + x)].a = 1;
    p.game.frame(8);
    EXPECT_EQ(t.getPixel(0, 0).a, 0.0f);
  }
}

TEST(ScorePopupMoment, PointsWonShowWhereTheyWereWon) {
  Play p;
  p.main->addScore(100);  // as a point taken by the cockroach
  p.game.frame();
  Text* popup = p.game.find<Text>("UI_POPUP_1");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->text(), "+100");
  Vec2 at = popup->object().getComponent<RectTransform>()->anchoredPosition;
  EXPECT_NEAR(at.x, p.roach->floatX, 1e-3);
  EXPECT_GT(at.y, p.roach->floatY);
  // It rises and fades, and is gone after its life.
  p.game.frame(10);
  EXPECT_GT(popup->object().getComponent<RectTransform>()->anchoredPosition.y, at.y);
  EXPECT_LT(popup->color.a, 1.0f);
  p.game.frame(30);
  EXPECT_EQ(popup->text(), "");
  // The next win takes the next label.
  p.main->addScore(5);
  p.game.frame();
  EXPECT_EQ(p.game.find<Text>("UI_POPUP_2")->text(), "+5");
}

TEST(HitFlashMoment, AnEnemyThatLosesHitPointsFlashesThenLooksAsBefore) {
  Play p;
  SceneObject& o = p.game.world().instantiate(p.game.engine().scenes().templ("enemy1"));
  auto* enemy = o.getComponent<Enemy1Script>();
  // Standing still on its way, so that it stays on the field.
  enemy->spawnEnemy(0, 300, 200, 200, 0, 0, 3, false, p.main);
  p.game.frame(2);
  auto* display = o.getComponent<SpriteRenderer>();
  auto white = [&] {
    Color c = display->color();
    return c.r == 1 && c.g == 1 && c.b == 1;
  };
  ASSERT_TRUE(white());
  enemy->floatHP -= 1;
  bool flashed = false;
  for (int i = 0; i < 4; ++i) {
    p.game.frame();
    flashed = flashed || !white();
  }
  EXPECT_TRUE(flashed);
  p.game.frame(2);
  EXPECT_TRUE(white());
}

TEST(ProgressMoment, TheBarShowsItsPercentage) {
  Play p;
  auto* bar = p.game.find<Slider>("STAGE_PROGRESS");
  for (auto [value, shown] : {std::pair{0.0f, "0 %"}, {0.456f, "45 %"}, {0.999f, "99 %"}, {1.0f, "100 %"}}) {
    bar->setValue(value);
    p.game.frame();
    EXPECT_EQ(p.text("UI_PROGRESS_PERCENT"), shown) << value;
  }
}

struct GalleryCase {
  const char* name;
  std::vector<std::pair<std::string, int32_t>> stored;
  std::vector<bool> shown;  // stages 1 to 6
  const char* title;
};

TEST(Gallery, ShowsThePicturesOfTheStagesClearedSoFar) {
  const GalleryCase cases[] = {
      {"fresh", {}, {false, false, false, false, false, false}, "GALLERY"},
      {"two cleared", {{"UNLOCK_STAGE_2", 1}, {"UNLOCK_STAGE_3", 1}}, {true, true, false, false, false, false}, "GALLERY"},
      {"all six",
       {{"UNLOCK_STAGE_2", 1}, {"UNLOCK_STAGE_3", 1}, {"UNLOCK_STAGE_4", 1}, {"UNLOCK_STAGE_5", 1},
        {"UNLOCK_STAGE_6", 1}, {"CLEAR_STAGE_6", 1}},
       {true, true, true, true, true, true}, "ALL STAGES CLEAR"},
      {"five, the last not yet",
       {{"UNLOCK_STAGE_2", 1}, {"UNLOCK_STAGE_3", 1}, {"UNLOCK_STAGE_4", 1}, {"UNLOCK_STAGE_5", 1},
        {"UNLOCK_STAGE_6", 1}},
       {true, true, true, true, true, false}, "GALLERY"},
      // A reset locks the stages again; the last picture goes with them.
      {"last cleared, then reset", {{"CLEAR_STAGE_6", 1}}, {false, false, false, false, false, false}, "GALLERY"},
  };
  for (const GalleryCase& c : cases) {
    test::TestGameOptions o;
    o.settings = {{"INITIAL", 1}, {"SCORE", 777}};
    for (auto& [k, v] : c.stored) o.settings.push_back({k, v});
    TestGame g("Ending", o);
    g.frame();
    for (int n = 1; n <= 6; ++n) {
      auto* picture = g.find<Image>("GALLERY_PICTURE_" + std::to_string(n));
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->sprite() != nullptr, c.shown[static_cast<size_t>(n - 1)]) << c.name << " " << n;
    }
    EXPECT_EQ(g.find<Text>("UI_TITLE")->text(), c.title) << c.name;
    EXPECT_EQ(g.find<Text>("UI_SCORE")->text(), "SCORE 777") << c.name;
  }
}

}  // namespace
}  // namespace rr

namespace rr {
namespace {

// The clear's band, its words and its tally sit over the HUD above the picture (the picture is the
// 640 x 640 square at the screen's centre, up to y 960 of 1280), never over it.
TEST(StageClearMoment, TheBannerAndTallySitAboveThePicture) {
  Play p;
  p.main->Stage2();
  p.game.frame();
  for (const char* name : {"STAGE_CLEAR_PANEL", "UI_STAGE_CLEAR", "UI_STAGE_TALLY"}) {
    ASSERT_TRUE(p.shown(name)) << name;
    RectF r = ui::screenRect(*p.game.find<RectTransform>(name));
    EXPECT_GE(r.y, 960.0f) << name;
    EXPECT_LE(r.y + r.h, 1280.0f) << name;
  }
}

// The stage's score counts up from nothing over 30 ticks, the run's score with it, and waits
// while the game is paused.
TEST(StageClearMoment, TheStagesScoreCountsUpAndWaitsWhilePaused) {
  Play p;
  p.main->addScore(60);
  p.main->Stage2();
  auto gain = [&p] {
    const std::string t = p.text("UI_STAGE_TALLY");
    return std::stoi(t.substr(t.find('+') + 1));
  };
  p.game.frame();
  EXPECT_EQ(p.text("UI_STAGE_TALLY"), "STAGE +0\nSCORE 0\nHP 3/3");
  p.game.frame(10);
  EXPECT_EQ(gain(), 20);
  p.main->OnButtonPausePressed();
  p.game.frame(5);
  EXPECT_EQ(gain(), 22) << "it stays where the last unpaused tick left it";
  p.main->OnButtonPausePressed();
  int last = gain();
  for (int i = 0; i < 30; ++i) {
    p.game.frame();
    EXPECT_GE(gain(), last);
    last = gain();
  }
  EXPECT_EQ(p.text("UI_STAGE_TALLY"), "STAGE +60\nSCORE 60\nHP 3/3");
}

// The sparkles go over the gaps that were still covered when the stage was cleared, one after
// another, and are gone by the end of the delay.
TEST(StageClearMoment, SparklesRunOverTheLastGaps) {
  Play p;
  CockroachScript& r = *p.roach;
  const int w = r.BG_PIXELS_W;
  // Only a band along the bottom left of the picture is still covered.
  for (int y = 0; y < r.BG_PIXELS_H; ++y)
    for (int x = 0; x < w; ++x)
      r.COLOR_BG_PIXELs[static_cast<size_t>(y * w + x)].a = (y < 40 && x < 256) ? 0.0f : 1.0f;
  p.main->Stage2();
  std::vector<int> firstSeen(10, -1);
  for (int tick = 0; tick < 48; ++tick) {
    p.game.frame();
    for (int k = 0; k < 10; ++k) {
      SpriteRenderer* s = p.renderer(("SPARKLE_" + std::to_string(k + 1)).c_str());
      if (!s->enabled()) continue;
      if (firstSeen[static_cast<size_t>(k)] < 0) firstSeen[static_cast<size_t>(k)] = tick;
      Vec3 at = s->object().localPosition();
      // The band's field units: x from -320 to 0, y from -320 to -270.
      EXPECT_LT(at.x, 0.0f) << k;
      EXPECT_LT(at.y, -270.0f) << k;
    }
  }
  for (int k = 0; k < 10; ++k) EXPECT_EQ(firstSeen[static_cast<size_t>(k)], 3 * k) << k;
  for (int k = 1; k <= 10; ++k)
    EXPECT_FALSE(p.renderer(("SPARKLE_" + std::to_string(k)).c_str())->enabled()) << k;
}

// A hit shakes the field's drawing for 0.2 s by at most 6 units, and nothing's position with it.
TEST(FieldShakeMoment, AHitShakesTheDrawingBrieflyAndMovesNothing) {
  Play p;
  World& world = p.game.world();
  p.game.frame();
  EXPECT_EQ(world.fieldDrawOffset().x, 0.0f);
  const Vec3 roachAt = p.roach->object().localPosition();
  p.main->PAUSE = true;  // the field stands still; the shake follows the pause too
  p.roach->floatHP = 2;
  p.game.frame();
  EXPECT_EQ(world.fieldDrawOffset().x, 0.0f) << "paused: it waits";
  p.main->PAUSE = false;
  int shaken = 0;
  for (int i = 0; i < 12; ++i) {
    p.game.frame();
    Vec2 o = world.fieldDrawOffset();
    EXPECT_LE(std::fabs(o.x), 6.0f);
    EXPECT_LE(std::fabs(o.y), 6.0f);
    if (o.x != 0 || o.y != 0) ++shaken;
  }
  EXPECT_EQ(shaken, 8);
  EXPECT_EQ(world.fieldDrawOffset().x, 0.0f);
  EXPECT_FLOAT_EQ(p.roach->object().localPosition().x, roachAt.x);
}

// The first-play hint: shown to a new player until the first drag once the cockroach obeys, then
// gone for good, also in later scenes.
TEST(HintMoment, ShowsUntilTheFirstDragAndStaysAwayAfterIt) {
  const auto data = test::freshTempDir("hint");
  {
  TestGame game{"Stage1", test::TestGameOptions{.dataDir = data, .settings = {{"INITIAL", 1}}}};
  game.frame();
  ASSERT_TRUE(game.object("UI_HINT_DRAG") && game.object("UI_HINT_DRAG")->activeInHierarchy());
  auto* roach = game.find<CockroachScript>("COCKROACH");
  auto drag = [&game](float dx) {
    game.input().mouseHeld = true;
    game.input().mousePosition = {360, 200};
    game.frame();
    game.input().mousePosition = {360 + dx, 200};
    game.frame();
    game.input().mouseHeld = false;
    game.frame();
  };
  drag(20);  // during the entry walk the drag moves nothing
  ASSERT_TRUE(roach->boolIsInitail);
  EXPECT_TRUE(game.object("UI_HINT_DRAG")->activeInHierarchy());
  const float handX = game.find<RectTransform>("UI_HINT_HAND")->anchoredPosition.x;
  game.frame(10);
  EXPECT_NE(game.find<RectTransform>("UI_HINT_HAND")->anchoredPosition.x, handX) << "it moves";
  for (int i = 0; i < 400 && roach->boolIsInitail; ++i) game.frame();
  drag(20);
  EXPECT_FALSE(game.object("UI_HINT_DRAG")->activeInHierarchy()) << "hidden";
  auto saved = test::committedSettings(game.dataDir());
  EXPECT_EQ(std::get<int32_t>(saved.at("HINT_DRAG_DONE")), 1);
  }
  {
  TestGame later{"Stage2", test::TestGameOptions{.dataDir = data}};
  later.frame();
  EXPECT_FALSE(later.object("UI_HINT_DRAG")->activeInHierarchy());
  }
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace rr
