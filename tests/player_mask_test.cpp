// The reveal mask: where a cursor lands on the mask, what a stamp uncovers and counts, the stage
// clear at 90 % and the choice of the next stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/store/settings_store.h"
#include "tests/support/player_rig.h"

namespace rr {
namespace {

using test::PlayerRig;

constexpr Color kCovered{};
constexpr Color kWhite{1, 1, 1, 1};

// A brush texture of `side` x `side` pixels, every pixel `fill`.
std::shared_ptr<Texture> brushTexture(int side, Color fill) {
  auto t = std::make_shared<Texture>(side, side);
  t->setPixels(std::vector<Color>(static_cast<size_t>(side) * side, fill));
  t->apply();
  return t;
}

// Brush with a single uncovering pixel at its lower-left corner.
void onePixelBrush(CockroachScript& roach) {
  std::fill(roach.COLOR_BG_POINTs.begin(), roach.COLOR_BG_POINTs.end(), kCovered);
  roach.COLOR_BG_POINTs[0] = kWhite;
}

struct Box {
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  int count = 0;
};

Box uncovered(const CockroachScript& roach) {
  Box b;
  for (int y = 0; y < roach.BG_PIXELS_H; ++y)
    for (int x = 0; x < roach.BG_PIXELS_W; ++x)
      if (!sameColor(roach.COLOR_BG_PIXELs[static_cast<size_t>(y) * roach.BG_PIXELS_W + x],
                     kCovered)) {
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
        ++b.count;
      }
  return b;
}

// A rig whose player has started (mask set up) and is in play; nothing stamped yet.
struct MaskRig : PlayerRig {
  explicit MaskRig(std::shared_ptr<Texture> brush = nullptr) {
    if (brush) roach->TEXTURE_BG_POINT = std::move(brush);
    startPlay();
  }
};

TEST(PlayerMask, StartsFullyCoveredWithTheTargetAtNinetyPercent) {
  MaskRig rig;
  EXPECT_EQ(rig.roach->intTarget, 0);
  EXPECT_EQ(rig.roach->intMaxTarget, 235929);
  EXPECT_EQ(uncovered(*rig.roach).count, 0);
  ASSERT_TRUE(rig.roach->textureBGPixels);
  EXPECT_EQ(rig.roach->textureBGPixels->width(), 512);
  EXPECT_EQ(rig.roach->textureBGPixels->height(), 512);
  EXPECT_EQ(rig.roach->textureBGPixels->wrapMode(), WrapMode::Clamp);
  EXPECT_EQ(rig.roach->textureBGPixels->filterMode(), FilterMode::Point);
  ASSERT_TRUE(rig.mask->sprite());
  EXPECT_EQ(rig.mask->sprite()->texture, rig.roach->textureBGPixels);
  // Both axes take the ratio of the widths.
  EXPECT_EQ(rig.mask->object().localScale(), (Vec3{1.25f, 1.25f, 1}));
}

// ---- mask sizes that cannot be built ----

struct SizeCase {
  const char* name;
  int pixelsW, pixelsH, spriteW, spriteH;
};

class PlayerMaskSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PlayerMaskSize, OutOfRangeGivesNoMaskButThePlayAndThePhotoGoOn) {
  const SizeCase& c = GetParam();
  PlayerRig rig;
  CockroachScript& r = *rig.roach;
  r.BG_PIXELS_W = c.pixelsW;
  r.BG_PIXELS_H = c.pixelsH;
  r.BG_SPRITE_W = c.spriteW;
  r.BG_SPRITE_H = c.spriteH;
  SettingsStore& store = rig.game.store();
  store.setInt("INITIAL", 1);
  store.setInt("MODE", 1);  // no photo stored: the default picture comes after one second
  store.save();
  rig.startPlay();
  EXPECT_FALSE(r.textureBGPixels);
  EXPECT_EQ(r.intTarget, 0);

  // Moves uncover nothing and never clear the stage.
  rig.game.input().gamepad.leftStick = {1, 0};
  rig.game.frame(3);
  r.PointMask({0, 0});
  EXPECT_GT(r.floatX, 0);
  EXPECT_FALSE(rig.main->STOP);
  EXPECT_EQ(rig.status->text(), "HP 3/3\nLV 0");

  rig.game.frame(40);
  EXPECT_EQ(rig.content->sprite(), rig.game.engine().pictures().get("content_default"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerMaskSize,
    ::testing::Values(SizeCase{"NoWidth", 0, 512, 640, 640},
                      SizeCase{"NegativeHeight", 512, -512, 640, 640},
                      // 5000 x 5000 x 90 does not fit in 32 bits.
                      SizeCase{"TargetBeyond32Bits", 5000, 5000, 640, 640},
                      SizeCase{"NoAreaWidth", 512, 512, 0, 640},
                      SizeCase{"NegativeAreaHeight", 512, 512, 640, -640}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- where a cursor stamps ----

struct StampCase {
  const char* name;
  Vec2 cursor;
  Box expected;  // the uncovered block (count 0: nothing)
};

class PlayerMaskStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(PlayerMaskStamp, CoversTheBlockUpAndRightOfTheMappedCursorInsideTheMask) {
  const StampCase& c = GetParam();
  MaskRig rig(brushTexture(32, kWhite));
  rig.roach->PointMask(c.cursor);
  Box got = uncovered(*rig.roach);
  EXPECT_EQ(got.count, c.expected.count);
  EXPECT_EQ(rig.roach->intTarget, c.expected.count);
  if (c.expected.count > 0) {
    EXPECT_EQ(got.minX, c.expected.minX);
    EXPECT_EQ(got.maxX, c.expected.maxX);
    EXPECT_EQ(got.minY, c.expected.minY);
    EXPECT_EQ(got.maxY, c.expected.maxY);
  }
  // Progress is reported on every call, also when nothing was stamped.
  EXPECT_FLOAT_EQ(rig.progress->value(), static_cast<float>(c.expected.count) / 235929.0f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerMaskStamp,
    ::testing::Values(
        StampCase{"Centre", {0, 0}, {256, 287, 256, 287, 1024}},
        StampCase{"LowerLeftCorner", {-320, -320}, {0, 31, 0, 31, 1024}},
        // 0.8 x -10 = -8: columns -8 to -1 fall off the mask.
        StampCase{"XMinus330", {-330, 0}, {0, 23, 256, 287, 24 * 32}},
        // 0.8 x -0.5 = -0.4 truncates toward zero to 0, not down to -1.
        StampCase{"XMinus320Point5", {-320.5f, 0}, {0, 31, 256, 287, 1024}},
        StampCase{"YMinus330", {0, -330}, {256, 287, 0, 23, 32 * 24}},
        // 0.8 x 620 = 496: columns 512 to 527 fall off.
        StampCase{"RightEdge", {300, 0}, {496, 511, 256, 287, 16 * 32}},
        StampCase{"TopRightCorner", {300, 300}, {496, 511, 496, 511, 16 * 16}},
        StampCase{"FarOutside", {5000, -5000}, {0, 0, 0, 0, 0}},
        StampCase{"Huge", {3.0e38f, 3.0e38f}, {0, 0, 0, 0, 0}},
        StampCase{"Infinite", {-kInf, kInf}, {0, 0, 0, 0, 0}},
        StampCase{"NotANumber", {kNaN, kNaN}, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerMask, BrushPixelsLandAtTheirOwnColumnAndRow) {
  // Only brush pixel (column 3, row 5) uncovers; it lands at mask pixel (256 + 3, 256 + 5).
  MaskRig rig;
  std::fill(rig.roach->COLOR_BG_POINTs.begin(), rig.roach->COLOR_BG_POINTs.end(), kCovered);
  rig.roach->COLOR_BG_POINTs[5 * 32 + 3] = kWhite;
  rig.roach->PointMask({0, 0});
  Box got = uncovered(*rig.roach);
  EXPECT_EQ(got.count, 1);
  EXPECT_EQ(got.minX, 259);
  EXPECT_EQ(got.minY, 261);
  EXPECT_TRUE(sameColor(rig.roach->textureBGPixels->getPixel(259, 261), kWhite));
}

TEST(PlayerMask, TheSameBlockTwiceAddsNothingTheSecondTime) {
  MaskRig rig;
  rig.roach->PointMask({0, 0});
  int first = rig.roach->intTarget;
  EXPECT_EQ(first, uncovered(*rig.roach).count);
  EXPECT_GT(first, 0);
  rig.roach->PointMask({0, 0});
  EXPECT_EQ(rig.roach->intTarget, first);
  EXPECT_EQ(uncovered(*rig.roach).count, first);
  // Overlapping by half adds only the new half.
  rig.roach->PointMask({20, 0});  // x0 = 272
  EXPECT_EQ(rig.roach->intTarget, uncovered(*rig.roach).count);
}

TEST(PlayerMask, OnlyTheLowerLeftBlockOfTheBrushTextureIsReadAndCoveredPixelsNeverStamp) {
  // A 48 x 48 texture: outside the lower-left 32 x 32 block everything is opaque red, inside
  // only every other column of the bottom row uncovers. Black with alpha and white without
  // alpha both differ from transparent black, so both count.
  auto t = brushTexture(48, {1, 0, 0, 1});
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c) t->setPixel(c, r, kCovered);
  int k = 0;
  for (int c = 0; c < 32; c += 2) {
    t->setPixel(c, 0, c % 4 == 0 ? Color{0, 0, 0, 1} : Color{1, 1, 1, 0});
    ++k;
  }
  t->apply();
  MaskRig rig(t);
  rig.roach->PointMask({0, 0});
  EXPECT_EQ(rig.roach->intTarget, k);
  Box got = uncovered(*rig.roach);
  EXPECT_EQ(got.count, k);
  EXPECT_EQ(got.minY, 256);
  EXPECT_EQ(got.maxY, 256);
  for (int x = 256; x < 288; ++x)
    EXPECT_EQ(sameColor(rig.roach->COLOR_BG_PIXELs[256 * 512 + x], kCovered), (x - 256) % 2 == 1)
        << "column " << x;
  // Nothing red came from outside the block.
  for (const Color& c : rig.roach->COLOR_BG_PIXELs) EXPECT_FALSE(c.r == 1 && c.a == 1);
}

TEST(PlayerMask, AStampedPixelKeepsItsFirstColour) {
  MaskRig rig(brushTexture(32, {1, 0, 0, 1}));
  rig.roach->PointMask({0, 0});
  std::fill(rig.roach->COLOR_BG_POINTs.begin(), rig.roach->COLOR_BG_POINTs.end(),
            Color{0, 0, 1, 1});
  rig.roach->PointMask({20, 0});  // half over the red block, half new
  int blue = 0;
  for (int y = 256; y < 288; ++y)
    for (int x = 256; x < 304; ++x) {
      const Color& m = rig.roach->COLOR_BG_PIXELs[static_cast<size_t>(y) * 512 + x];
      Color shown = rig.roach->textureBGPixels->getPixel(x, y);
      Color want = x < 288 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
      EXPECT_TRUE(sameColor(m, want)) << x << ", " << y;
      EXPECT_TRUE(sameColor(shown, want)) << x << ", " << y;
      if (x >= 288) ++blue;
    }
  EXPECT_EQ(blue, 16 * 32);
  EXPECT_EQ(rig.roach->intTarget, 1024 + 16 * 32);
}

TEST(PlayerMask, EveryCallAppliesTheTextureAndHandsItToTheMask) {
  MaskRig rig;
  rig.mask->setMainTexture(nullptr);
  rig.roach->PointMask({9999, 9999});
  EXPECT_EQ(rig.mask->mainTexture(), rig.roach->textureBGPixels);

  // The stamp becomes visible to the renderer only through the apply.
  (void)rig.roach->textureBGPixels->takeUploadRect();
  uint64_t before = rig.roach->textureBGPixels->version();
  rig.roach->PointMask({0, 0});
  EXPECT_GT(rig.roach->textureBGPixels->version(), before);
  RectI up = rig.roach->textureBGPixels->takeUploadRect();
  // Rows are handed over from the top: mask rows 256..287 are texture rows 224..255.
  EXPECT_EQ(up.x, 256);
  EXPECT_EQ(up.y, 224);
  EXPECT_EQ(up.w, 32);
  EXPECT_EQ(up.h, 32);
}

// ---- the stage clear at the target ----

struct ClearCase {
  const char* name;
  int uncoveredBefore;  // pixels uncovered before the last stamp
  bool onePixelBrush;   // the last stamp adds one pixel, else a whole block
  int expectedTarget;
  bool cleared;
};

class PlayerMaskClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(PlayerMaskClear, ClearsAtTheTargetAndHoldsTheCountThere) {
  const ClearCase& c = GetParam();
  MaskRig rig;
  // The first pixels (from the bottom row up) are uncovered already, as earlier stamps left them.
  CockroachScript& r = *rig.roach;
  std::fill_n(r.COLOR_BG_PIXELs.begin(), c.uncoveredBefore, kWhite);
  r.intTarget = c.uncoveredBefore;
  if (c.onePixelBrush) onePixelBrush(r);
  r.PointMask({300, 300});  // the top-right block, still covered

  EXPECT_EQ(r.intTarget, c.expectedTarget);
  EXPECT_EQ(rig.main->STOP, c.cleared);
  EXPECT_EQ(rig.game.store().getInt("UNLOCK_STAGE_2", 0), c.cleared ? 1 : 0);
  if (c.cleared) {
    EXPECT_EQ(rig.progress->value(), 1.0f) << "exactly 1";
    EXPECT_EQ(rig.status->text(), "STAGE 2");
  } else {
    EXPECT_FLOAT_EQ(rig.progress->value(), static_cast<float>(c.expectedTarget) / 235929.0f);
    EXPECT_LT(rig.progress->value(), 1.0f);
    EXPECT_EQ(rig.status->text(), "HP 3/3\nLV 0");
  }
}

// A clear made by the cockroach's own move shows the stage's name, and the name stays: the hit
// points written later in the same tick, and the frozen ticks after it, leave it there.
TEST(PlayerStageClear, ByTheCockroachsOwnMoveTheStageNameStaysOnTheStatusLabel) {
  MaskRig rig;
  CockroachScript& r = *rig.roach;
  // All but the last pixel needed are uncovered; the block under the cockroach is still covered.
  r.intTarget = r.intMaxTarget - 1;
  rig.game.input().mouseHeld = true;
  rig.game.input().mousePosition = {100, 100};
  rig.game.frame();  // the press: no move, no reveal
  EXPECT_FALSE(rig.main->STOP);
  EXPECT_EQ(rig.status->text(), "HP 3/3\nLV 0");
  rig.game.frame();  // held: the reveal at the cockroach clears the stage
  EXPECT_TRUE(rig.main->STOP);
  EXPECT_EQ(rig.status->text(), "STAGE 2");
  rig.game.frame(10);
  EXPECT_EQ(rig.status->text(), "STAGE 2");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerMaskClear,
    ::testing::Values(ClearCase{"OneShortOfTheTarget", 235927, true, 235928, false},
                      ClearCase{"ReachesTheTarget", 235928, true, 235929, true},
                      ClearCase{"PassesTheTargetAndIsHeldThere", 235900, false, 235929, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerMaskClear, SweepingTheMaskBlockByBlockClearsOnThe231stBlock) {
  MaskRig rig(brushTexture(32, kWhite));
  CockroachScript& r = *rig.roach;
  int blocks = 0;
  for (int by = 0; by < 16 && !rig.main->STOP; ++by)
    for (int bx = 0; bx < 16 && !rig.main->STOP; ++bx) {
      // The cursor of mask pixel (32 bx, 32 by).
      r.PointMask({bx * 40.0f - 320.0f, by * 40.0f - 320.0f});
      ++blocks;
      if (blocks == 230) {
        EXPECT_EQ(r.intTarget, 230 * 1024);
        EXPECT_FALSE(rig.main->STOP) << "235520 of 235929";
      }
    }
  EXPECT_EQ(blocks, 231);
  EXPECT_EQ(r.intTarget, 235929);
  EXPECT_EQ(uncovered(r).count, 231 * 1024) << "the mask itself keeps every stamped pixel";
  EXPECT_EQ(rig.progress->value(), 1.0f);
}

// ---- which stage the clear starts ----

struct DispatchCase {
  const char* name;
  const char* nextScene;
  const char* status;
  int stage;
};

class PlayerStageDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(PlayerStageDispatch, WritesTheStageTextAndUnlocksThatStage) {
  const DispatchCase& c = GetParam();
  // A 32 x 32 mask over 32 units: one whole stamp at the lower-left corner passes 90 %.
  PlayerRig rig;
  rig.roach->TEXTURE_BG_POINT = brushTexture(32, kWhite);
  rig.roach->BG_PIXELS_W = rig.roach->BG_PIXELS_H = 32;
  rig.roach->BG_SPRITE_W = rig.roach->BG_SPRITE_H = 32;
  rig.roach->NEXT_SCENE = c.nextScene;
  rig.startPlay();
  ASSERT_EQ(rig.roach->intMaxTarget, 921);
  SettingsStore& store = rig.game.store();
  for (int n = 1; n <= 6; ++n) store.setInt("UNLOCK_STAGE_" + std::to_string(n), 0);

  rig.roach->PointMask({-16, -16});
  EXPECT_EQ(rig.status->text(), c.status);
  EXPECT_TRUE(rig.main->STOP);
  EXPECT_FLOAT_EQ(rig.main->timeDelay(), 50);
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(store.getInt("UNLOCK_STAGE_" + std::to_string(n), 0), n == c.stage ? 1 : 0)
        << "stage " << n;

  // A second call in the same tick finds the count at its target and clears the same stage.
  rig.roach->PointMask({-16, -16});
  EXPECT_EQ(rig.status->text(), c.status);
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(store.getInt("UNLOCK_STAGE_" + std::to_string(n), 0), n == c.stage ? 1 : 0);

  // Frozen from the next tick: the status stays.
  rig.game.frame(3);
  EXPECT_EQ(rig.status->text(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerStageDispatch,
    ::testing::Values(DispatchCase{"Stage1", "STAGE1", "STAGE 1", 1},
                      DispatchCase{"Stage2", "STAGE2", "STAGE 2", 2},
                      DispatchCase{"Stage3", "STAGE3", "STAGE 3", 3},
                      DispatchCase{"Stage4", "STAGE4", "STAGE 4", 4},
                      DispatchCase{"Stage5", "STAGE5", "STAGE 5", 5},
                      DispatchCase{"Stage6", "STAGE6", "STAGE 6", 6},
                      DispatchCase{"LowerCase", "stage3", "STAGE 1", 1},
                      DispatchCase{"Empty", "", "STAGE 1", 1},
                      DispatchCase{"WithABlank", "STAGE 3", "STAGE 1", 1},
                      DispatchCase{"TrailingBlank", "STAGE3 ", "STAGE 1", 1},
                      DispatchCase{"NoSuchStage", "STAGE7", "STAGE 1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
