// A screen of any shape is letterboxed exactly as a window is: the game sees the 9:16 screen that
// fits, so the reveal, the canvas and the drawing agree on every --size, and a screenshot is the
// whole output with its bars, as a window shows it.
#include <gtest/gtest.h>

#include "game/player/cockroach_script.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/core/log.h"
#include "platform/draw/draw_list.h"
#include "platform/platform.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

struct Shape {
  const char* name;
  int outputW, outputH;
  RectI screen;  // where the game's screen sits in the output, top-left origin
};

const Shape kShapes[] = {
    {"Reference", 720, 1280, {0, 0, 720, 1280}},
    {"SmallerPortrait", 450, 800, {0, 0, 450, 800}},
    {"Landscape", 1280, 720, {437, 0, 405, 720}},
    {"Square", 800, 800, {175, 0, 450, 800}},
    {"TallPhone", 1080, 2400, {0, 240, 1080, 1920}},
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.outputW << "x" << s.outputH; }

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }

TEST_P(ScreenShapes, TheScreenIsTheNineBySixteenPartThatAWindowWouldShow) {
  const Shape& s = GetParam();
  NullVideo logicOnly(s.outputW, s.outputH);
  EXPECT_EQ(logicOnly.screenWidth(), s.screen.w);
  EXPECT_EQ(logicOnly.screenHeight(), s.screen.h);
  Log log;
  log.setEcho(false);
  auto drawn = makeOffscreenVideo(s.outputW, s.outputH, log);
  EXPECT_EQ(drawn->screenWidth(), s.screen.w);
  EXPECT_EQ(drawn->screenHeight(), s.screen.h);
}

// A white screen: the output shows it inside black bars, and the screen's own pixels stay its own.
TEST_P(ScreenShapes, TheOutputIsTheScreenInItsBars) {
  const Shape& s = GetParam();
  Log log;
  log.setEcho(false);
  auto video = makeOffscreenVideo(s.outputW, s.outputH, log, true);
  DrawList list;
  list.screenWidth = video->screenWidth();
  list.screenHeight = video->screenHeight();
  list.items.push_back(DrawFill{{0, 0, static_cast<float>(list.screenWidth),
                                 static_cast<float>(list.screenHeight)},
                                {1, 1, 1, 1}});
  video->render(list);
  auto screen = video->readPixels();
  auto output = video->readOutput();
  ASSERT_TRUE(screen && output);
  EXPECT_EQ(screen->width, s.screen.w);
  EXPECT_EQ(screen->height, s.screen.h);
  ASSERT_EQ(output->width, s.outputW);
  ASSERT_EQ(output->height, s.outputH);
  auto red = [&](int x, int y) { return output->rgba[(static_cast<size_t>(y) * s.outputW + x) * 4]; };
  const RectI& v = s.screen;
  EXPECT_EQ(red(v.x, v.y), 255);
  EXPECT_EQ(red(v.x + v.w - 1, v.y + v.h - 1), 255);
  if (v.x > 0) {
    EXPECT_EQ(red(v.x - 1, v.y), 0);
    EXPECT_EQ(red(v.x + v.w, v.y + v.h - 1), 0);
  }
  if (v.y > 0) {
    EXPECT_EQ(red(v.x, v.y - 1), 0);
    EXPECT_EQ(red(v.x, v.y + v.h), 0);
  }
}

// The first stage on each shape: the HUD (score, status, pause and sound buttons, progress) lies
// on the screen, and the cockroach pushed up from its post by the stick uncovers what it uncovers
// on the reference screen.
int uncoveredAfterAPush(test::TestGame& game) {
  game.frame(40);  // the entry, to the post
  game.input().gamepad.leftStick = {0.3f, 0.6f};
  game.frame(20);
  game.input().gamepad.leftStick = {};
  auto* roach = game.find<CockroachScript>("COCKROACH");
  return roach ? roach->intTarget : -1;
}

TEST_P(ScreenShapes, TheHudIsOnTheScreenAndTheRevealIsTheSame) {
  const Shape& s = GetParam();
  test::TestGame reference("Stage1", {});
  const int want = uncoveredAfterAPush(reference);
  ASSERT_GT(want, 0);

  test::TestGame game("Stage1", {.screenWidth = s.outputW, .screenHeight = s.outputH});
  EXPECT_EQ(uncoveredAfterAPush(game), want);
  const float w = static_cast<float>(s.screen.w), h = static_cast<float>(s.screen.h);
  for (const char* name : {"UI_SCORE", "UI_STATUS", "BUTTON_PAUSE", "BUTTON_SOUND", "STAGE_PROGRESS"}) {
    auto* rt = game.find<RectTransform>(name);
    ASSERT_NE(rt, nullptr) << name;
    RectF r = ui::screenRect(*rt);
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= w + 0.5f && r.y + r.h <= h + 0.5f)
        << name << " at " << r.x << ", " << r.y << " size " << r.w << " x " << r.h << " on a "
        << w << " x " << h << " screen";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes), shapeName);

// The screenshot of a headless run is the whole --size, bars included.
TEST(ScreenShapesRun, TheScreenshotIsTheWholeSizeWithItsBars) {
  auto dir = test::freshTempDir("shapes");
  const auto png = dir / "shot.png";
  test::RunResult r = test::runGame(
      "SDL_AUDIODRIVER=dummy", "--headless --frames 3 --size 1280x720 --data-dir '" +
                                   dir.string() + "' --screenshot '" + png.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bytes = test::readBytes(png);
  std::filesystem::remove_all(dir);
  auto codec = makeSdlImageCodec();
  auto image = codec->decode(
      std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), nullptr);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 1280);
  EXPECT_EQ(image->height, 720);
  // The left bar is black from top to bottom; the title screen is drawn beside it.
  auto pixel = [&](int x, int y) { return &image->rgba[(static_cast<size_t>(y) * 1280 + x) * 4]; };
  for (int y : {0, 360, 719}) {
    const uint8_t* p = pixel(100, y);
    EXPECT_EQ(p[0] + p[1] + p[2], 0) << "bar at y " << y;
  }
  bool drawn = false;
  for (int y = 0; y < 720 && !drawn; y += 8)
    for (int x = 437; x < 842 && !drawn; x += 8) drawn = pixel(x, y)[0] + pixel(x, y)[1] + pixel(x, y)[2] > 0;
  EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace rr
