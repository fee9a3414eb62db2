// Pixel facts of the offscreen software renderer, from draw lists made by hand: where a picture
// lands, mirroring and turning, wrap and filter modes, masks, labels and partial uploads.
#include <gtest/gtest.h>

#include <memory>

#include "game/game_facts.h"
#include "platform/backends/sdl/offscreen_video.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/core/log.h"
#include "platform/draw/draw_list.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// Draws hand-built lists of quads, fills, masks and labels into an offscreen frame and checks
// single pixels, upload rectangles and raster counts. A test calls video() to make the device,
// fills the shared list, and calls frame(), which renders the list and reads the pixels back for
// isColour() to probe. The device lives on between frames, so tests of uploads and caching draw
// once to settle it, change a texture or an item, and draw again. Texture writes count for the
// renderer once apply() is called. Helpers such as box() and quad() keep coordinates in screen
// pixels with y going up.
struct Rgba {
  int r, g, b, a;
};

// Pixel (x, y) of a frame, y counted from the bottom like the screen.
Rgba at(const DecodedImage& img, int x, int y) {
  // The image stores its top row first, so y is flipped: in a frame 100 high, y 0 reads row 99.
  // There is no bounds check, so x and y must lie inside the frame.
  const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Alpha is left out of the comparison. The tolerance absorbs rounding in blending and in the
// conversion from float to byte.
bool near(Rgba p, Rgba q, int tolerance = 2) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
         std::abs(p.b - q.b) <= tolerance;
}

::testing::AssertionResult isColour(const DecodedImage& img, int x, int y, Rgba want) {
  // Returning an AssertionResult instead of a bool makes a failure print the pixel's place and
  // both colours.
  Rgba got = at(img, x, y);
  if (near(got, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.r << ","
                                       << got.g << "," << got.b << " not " << want.r << ","
                                       << want.g << "," << want.b;
}

constexpr Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255},
    kGreen{0, 255, 0, 255};

// The apply() is needed here: without it the renderer would not take up the pixels just written.
std::shared_ptr<Texture> solid(int w, int h, Color c) {
  auto t = std::make_shared<Texture>(w, h);
  t->setPixels(std::vector<Color>(static_cast<size_t>(w) * h, c));
  t->apply();
  return t;
}

// Two texels side by side: red on the left, blue on the right.
std::shared_ptr<Texture> redBlue() {
  auto t = std::make_shared<Texture>(2, 1);
  t->setPixel(0, 0, {1, 0, 0, 1});
  t->setPixel(1, 0, {0, 0, 1, 1});
  t->setFilterMode(FilterMode::Point);
  t->apply();
  return t;
}

// Scales first, then moves, so the unit square lands on x..x+w and y..y+h. A negative size
// mirrors: box(60, 40, -20, 10) sends the left edge to x 60 and the right edge to x 40, and so
// covers x 40..60.
Affine2 box(float x, float y, float w, float h) {
  return Affine2::translate(x, y) * Affine2::scale(w, h);
}

// The source is the whole texture, the tint is white and so changes nothing, and -1 means no mask.
// The size has to be read before the return statement, which moves the texture pointer away.
DrawQuad quad(std::shared_ptr<Texture> t, Affine2 toScreen) {
  RectF src{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  return DrawQuad{std::move(t), src, toScreen, {1, 1, 1, 1}, -1};
}

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override { log.setEcho(false); }
  // Must run before frame(), which uses video_ unchecked. A second call replaces the device and
  // sets the list's screen size, but leaves the items and masks already in the list.
  OffscreenVideo& video(int w = 100, int h = 100) {
    video_ = std::make_unique<OffscreenVideo>(w, h, test::gameAssets() / gameFacts().labelFont, log,
                                              true);
    EXPECT_TRUE(video_->ok());
    list.screenWidth = w;
    list.screenHeight = h;
    return *video_;
  }
  // Each call renders the list as it stands now, so a test may edit the items between calls. If no
  // pixels come back the test is marked failed and an empty image is returned.
  DecodedImage frame() {
    video_->render(list);
    auto img = video_->readPixels();
    EXPECT_TRUE(img.has_value());
    return img ? *img : DecodedImage{};
  }
  // Declared before video_, so it is destroyed after the device that was given it.
  Log log;
  DrawList list;
  std::unique_ptr<OffscreenVideo> video_;
};

TEST_F(OffscreenTest, QuadShowsItsColourWhereItStandsAndNowhereElse) {
  video();
  list.items.push_back(quad(solid(4, 4, {1, 0, 0, 1}), box(20, 30, 10, 10)));
  DecodedImage img = frame();
  ASSERT_EQ(img.width, 100);
  ASSERT_EQ(img.height, 100);
  // The quad covers x 20..29 and y 30..39. These two probes are its first and last pixels; the
  // four after them lie one pixel beyond each side.
  EXPECT_TRUE(isColour(img, 20, 30, kRed));
  EXPECT_TRUE(isColour(img, 29, 39, kRed));
  EXPECT_TRUE(isColour(img, 19, 35, kBlack));
  EXPECT_TRUE(isColour(img, 30, 35, kBlack));
  EXPECT_TRUE(isColour(img, 25, 29, kBlack));
  EXPECT_TRUE(isColour(img, 25, 40, kBlack));
}

TEST_F(OffscreenTest, TintMultipliesAndLaterItemsPaintOver) {
  video();
  list.items.push_back(quad(solid(1, 1, {1, 1, 1, 1}), box(0, 0, 50, 50)));
  DrawQuad tinted = quad(solid(1, 1, {1, 1, 1, 1}), box(25, 25, 50, 50));
  // Green times the white texel gives green. At (30, 30) both quads cover the pixel, so the second
  // one has to win there.
  tinted.tint = {0, 1, 0, 1};
  list.items.push_back(tinted);
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 10, 10, {255, 255, 255, 255}));
  EXPECT_TRUE(isColour(img, 30, 30, kGreen));
}

struct MirrorCase {
  const char* name;
  Affine2 toScreen;     // covers x 40..60, y 40..50
  Rgba left, right;     // at x 45 and x 55
};

// Joins the device fixture with the parameter interface, so that a TEST_P body can use both
// video() and GetParam().
class MirrorTest : public OffscreenTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirrorTest, NegativeScaleMirrorsThePicture) {
  video();
  list.items.push_back(quad(redBlue(), GetParam().toScreen));
  DecodedImage img = frame();
  // Each texel is ten pixels wide here, so x 45 and x 55 are the middles of the two halves, and
  // the probes at 35 and 65 lie outside. In the half turn, the middle of the red texel (0.25, 0.5)
  // scales to (5, 5), turns to (-5, -5) and lands at (55, 45): red on the right.
  EXPECT_TRUE(isColour(img, 45, 45, GetParam().left));
  EXPECT_TRUE(isColour(img, 55, 45, GetParam().right));
  EXPECT_TRUE(isColour(img, 35, 45, kBlack));
  EXPECT_TRUE(isColour(img, 65, 45, kBlack));
}

INSTANTIATE_TEST_SUITE_P(
    Mirroring, MirrorTest,
    ::testing::Values(MirrorCase{"plain", box(40, 40, 20, 10), kRed, kBlue},
                      MirrorCase{"mirrored", box(60, 40, -20, 10), kBlue, kRed},
                      MirrorCase{"upside_down", box(40, 50, 20, -10), kRed, kBlue},
                      MirrorCase{"half_turn", Affine2::translate(60, 50) *
                                                  Affine2::rotateDegrees(180) *
                                                  Affine2::scale(20, 10),
                                 kBlue, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffscreenTest, QuarterTurnTurnsAboutZ) {
  video();
  // Turned a quarter counter-clockwise: the picture's left-to-right runs bottom-to-top.
  list.items.push_back(quad(redBlue(), Affine2::translate(50, 30) * Affine2::rotateDegrees(90) *
                                           Affine2::scale(20, 10)));
  // A corner (x, y) of the unit square lands at (50 - 10y, 30 + 20x), so the picture covers x
  // 40..50 and y 30..50, with red below y 40 and blue above.
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 45, 34, kRed));
  EXPECT_TRUE(isColour(img, 45, 46, kBlue));
  EXPECT_TRUE(isColour(img, 55, 40, kBlack));
  EXPECT_TRUE(isColour(img, 45, 55, kBlack));
}

struct WrapCase {
  const char* name;
  WrapMode wrap;
  Rgba bands[4];  // x 5, 15, 25, 35
};

class WrapTest : public OffscreenTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, SourceBeyondTheTextureFollowsTheWrapMode) {
  video();
  auto t = redBlue();
  t->setWrapMode(GetParam().wrap);
  // The source is four texels wide on a texture of two, and 40 pixels show it at ten pixels a
  // texel. Texels 2 and 3 are beyond the texture: repeating reads them as 0 and 1, clamping reads
  // both as 1, the blue one.
  list.items.push_back(DrawQuad{t, {0, 0, 4, 1}, box(0, 0, 40, 10), {1, 1, 1, 1}, -1});
  DecodedImage img = frame();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(isColour(img, 5 + 10 * i, 5, GetParam().bands[i]));
}

INSTANTIATE_TEST_SUITE_P(Wrapping, WrapTest,
                         ::testing::Values(WrapCase{"repeat", WrapMode::Repeat,
                                                    {kRed, kBlue, kRed, kBlue}},
                                           WrapCase{"clamp", WrapMode::Clamp,
                                                    {kRed, kBlue, kBlue, kBlue}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffscreenTest, PointFilterKeepsTexelsSharpAndBilinearBlends) {
  video();
  auto point = redBlue();
  auto smooth = redBlue();
  smooth->setFilterMode(FilterMode::Bilinear);
  // Stretched to 100 pixels, the texels meet at x 50 and have their centres at 25 and 75. So x 45
  // is still pure red with the point filter, while bilinear weighting is about 0.4 of the way to
  // blue, roughly 102 of 255.
  list.items.push_back(quad(point, box(0, 0, 100, 10)));
  list.items.push_back(quad(smooth, box(0, 20, 100, 10)));
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 45, 5, kRed));
  Rgba blended = at(img, 45, 25);
  EXPECT_GT(blended.b, 20) << "bilinear filtering mixes in the blue texel near the middle";
  EXPECT_GT(blended.r, 20);
}

TEST_F(OffscreenTest, FillBlendsOverWhatIsBelow) {
  video();
  // White at half alpha over black gives 127.5, hence the expected 128 with a tolerance of 2.
  list.items.push_back(DrawFill{{10, 10, 20, 20}, {1, 1, 1, 0.5f}});
  DecodedImage img = frame();
  Rgba p = at(img, 15, 15);
  EXPECT_NEAR(p.r, 128, 2);
  EXPECT_TRUE(isColour(img, 5, 5, kBlack));
}

// A picture under a mask: the mask's left half is opaque, its right half has alpha 0.4.
class MaskTest : public OffscreenTest {
 protected:
  // Call it once in a test: the picture refers to mask 0, which is the mask pushed here only while
  // the list of masks is empty. The picture always covers the 64 x 64 square at the origin, while
  // maskPlace moves or scales the mask alone.
  void build(float cutoff, Affine2 maskPlace) {
    video();
    auto mask = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) mask->setPixel(x, y, {1, 1, 1, x < 32 ? 1.0f : 0.4f});
    mask->apply();
    list.masks.push_back(DrawMask{mask, {0, 0, 64, 64}, maskPlace, cutoff});
    DrawQuad picture = quad(solid(64, 64, {0, 1, 0, 1}), box(0, 0, 64, 64));
    picture.mask = 0;
    list.items.push_back(picture);
  }
};

TEST_F(MaskTest, PictureShowsOnlyWhereTheMaskIsOpaqueEnough) {
  build(0.5f, box(0, 0, 64, 64));
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 5, 30, kGreen));
  EXPECT_TRUE(isColour(img, 30, 60, kGreen));
  // Two pixels past the mask's step at x 32. The alpha there is 0.4, below the cut-off of 0.5, so
  // the picture is hidden.
  EXPECT_TRUE(isColour(img, 34, 30, kBlack));
  EXPECT_TRUE(isColour(img, 60, 5, kBlack));
}

TEST_F(MaskTest, LowerCutoffLetsTheFainterHalfThrough) {
  build(0.3f, box(0, 0, 64, 64));
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 5, 30, kGreen));
  EXPECT_TRUE(isColour(img, 60, 30, kGreen));
}

TEST_F(MaskTest, CutoffEqualToTheMaskAlphaCounts) {
  video();
  auto mask = solid(8, 8, {1, 1, 1, 1});
  // Alpha exactly at the byte nearest the cut-off.
  auto exact = std::make_shared<Texture>(8, 8);
  // 102/255 is 0.4 and fits a byte exactly, so storing the alpha as a byte does not shift it off
  // the cut-off. A strict greater-than test would leave the square black.
  exact->setPixels(std::vector<Color>(64, Color{1, 1, 1, 102.0f / 255.0f}));
  exact->apply();
  list.masks.push_back(DrawMask{exact, {0, 0, 8, 8}, box(0, 0, 40, 40), 102.0f / 255.0f});
  DrawQuad picture = quad(solid(8, 8, {0, 1, 0, 1}), box(0, 0, 40, 40));
  picture.mask = 0;
  list.items.push_back(picture);
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 20, 20, kGreen));
}

TEST_F(MaskTest, NothingShowsOutsideTheMasksOwnRectangle) {
  // The mask covers only the lower half of the picture, scaled up to it.
  build(0.5f, box(0, 0, 64, 32));
  // All three probes are at x 5, in the mask's opaque half, and inside the picture. The ones at y
  // 40 and 60 are therefore black only because the mask's rectangle ends at y 32.
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 5, 10, kGreen));
  EXPECT_TRUE(isColour(img, 5, 40, kBlack));
  EXPECT_TRUE(isColour(img, 5, 60, kBlack));
}

TEST_F(MaskTest, MovingTheMaskRecomposes) {
  build(0.5f, box(0, 0, 64, 64));
  // Drawn for its effect on the device: the picture has then been masked at the old place, and a
  // result kept from this frame would show up as wrong pixels in the next one.
  frame();
  // Shift the mask right by 32 pixels: the opaque half now lies over the picture's right half.
  list.masks[0].toScreen = box(32, 0, 64, 64);
  // With the mask starting at x 32, x 5 is outside it, and x 40 falls on mask column 8, which is
  // opaque.
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 5, 30, kBlack));
  EXPECT_TRUE(isColour(img, 40, 30, kGreen));
}

// The reveal: a 512 x 512 mask that starts transparent, stamped with 32 x 32 blocks.
class StampTest : public OffscreenTest {
 protected:
  // Mask, picture and screen are all 512 x 512, so one mask texel is one screen pixel. With the
  // point filter, stamped blocks then have exact edges that can be probed to the pixel.
  void SetUp() override {
    OffscreenTest::SetUp();
    video(512, 512);
    mask = std::make_shared<Texture>(512, 512);
    mask->setWrapMode(WrapMode::Clamp);
    mask->setFilterMode(FilterMode::Point);
    mask->setPixels(std::vector<Color>(512 * 512, Color{0, 0, 0, 0}));
    mask->apply();
    list.masks.push_back(DrawMask{mask, {0, 0, 512, 512}, box(0, 0, 512, 512), 0.5f});
    DrawQuad picture = quad(solid(512, 512, {1, 0, 0, 1}), box(0, 0, 512, 512));
    picture.mask = 0;
    list.items.push_back(picture);
  }
  // Each call ends in its own apply(), so several stamps between two frames reach the renderer as
  // separate changes. A block may reach past the texture, as the edge test does with a negative
  // y0.
  void stamp(int x0, int y0) {
    for (int y = y0; y < y0 + 32; ++y)
      for (int x = x0; x < x0 + 32; ++x) mask->setPixel(x, y, {1, 1, 1, 1});
    mask->apply();
  }
  // The same texture that list.masks[0] holds, so a stamp reaches the next frame without touching
  // the list.
  std::shared_ptr<Texture> mask;
};

TEST_F(StampTest, StampedBlockShowsThePictureAndUploadsOnlyAroundIt) {
  DecodedImage before = frame();
  EXPECT_TRUE(isColour(before, 270, 270, kBlack));
  EXPECT_EQ(video_->drawer()->uploads().pixels(), 512 * 512) << "the first frame uploads all";

  stamp(256, 256);
  DecodedImage after = frame();
  EXPECT_TRUE(isColour(after, 256, 256, kRed));
  EXPECT_TRUE(isColour(after, 287, 287, kRed));
  EXPECT_TRUE(isColour(after, 255, 270, kBlack));
  EXPECT_TRUE(isColour(after, 288, 270, kBlack));
  // The count covers the latest frame only. The block alone is 32 x 32 = 1024 pixels; the upper
  // limit, 36 x 36 = 1296, allows two more on each side.
  long long uploaded = video_->drawer()->uploads().pixels();
  EXPECT_GE(uploaded, 32 * 32);
  EXPECT_LE(uploaded, 36 * 36) << "only the stamped block (and a rounding margin) is uploaded";

  frame();
  EXPECT_EQ(video_->drawer()->uploads().pixels(), 0) << "no apply, no upload";
}

// Stamps between two frames are uploaded each on its own: a diagonal stroke uploads its blocks,
// not the square around them; blocks laid over one another upload as one.
TEST_F(StampTest, StampsApartUploadApartAndOverlappingOnesAsOne) {
  // Gets the first full upload out of the way, so that later counts hold the stamps alone.
  frame();
  for (int i = 0; i < 8; ++i) stamp(32 * i, 32 * i);
  DecodedImage img = frame();
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(isColour(img, 32 * i + 16, 32 * i + 16, kRed)) << i;
  // This pixel shares its columns with the second block and its rows with the first, but belongs
  // to neither. One upload around the whole stroke would be 256 x 256 = 65536 pixels, far over the
  // limit of 8 x 1296 = 10368 checked below.
  EXPECT_TRUE(isColour(img, 48, 16, kBlack)) << "beside the stroke stays covered";
  EXPECT_LE(video_->drawer()->uploads().pixels(), 8 * 36 * 36);

  // Each block is shifted two pixels from the one before, so together they cover x 300..345: 32 +
  // 14 = 46 wide. The 4 in the width check is the margin.
  for (int i = 0; i < 8; ++i) stamp(300 + 2 * i, 300);
  frame();
  const auto& rects = video_->drawer()->uploads().rects;
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_LE(rects[0].w, 32 + 14 + 4);
}

TEST_F(StampTest, StampsAtTheEdgeAreClipped) {
  frame();
  stamp(496, -16);  // half of it off the texture, right and bottom
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 500, 5, kRed));
  EXPECT_TRUE(isColour(img, 495, 5, kBlack));
  // Of the block only x 496..511 and y 0..15 lie on the texture, 16 x 16 texels; 20 x 20 adds the
  // margin of two on each side.
  EXPECT_LE(video_->drawer()->uploads().pixels(), 20 * 20);
}

TEST_F(OffscreenTest, TextureApplyAfterSmallStampUploadsOnlyThatRectangle) {
  video(512, 512);
  auto t = solid(512, 512, {0, 0, 1, 1});
  list.items.push_back(quad(t, box(0, 0, 512, 512)));
  frame();
  for (int y = 100; y < 132; ++y)
    for (int x = 40; x < 72; ++x) t->setPixel(x, y, {1, 0, 0, 1});
  t->apply();
  DecodedImage img = frame();
  const auto& rects = video_->drawer()->uploads().rects;
  ASSERT_EQ(rects.size(), 1u);
  // Upload rectangles count rows from the top.
  EXPECT_EQ(rects[0].x, 40);
  // The block's top row is y 131 counted from the bottom, which is row 511 - 131 = 380 from the
  // top, the same as 512 - 132. Unlike the mask stamps, no margin is allowed here.
  EXPECT_EQ(rects[0].y, 512 - 132);
  EXPECT_EQ(rects[0].w, 32);
  EXPECT_EQ(rects[0].h, 32);
  EXPECT_TRUE(isColour(img, 40, 100, kRed));
  EXPECT_TRUE(isColour(img, 72, 100, kBlue));
}

TEST_F(OffscreenTest, WritesWithoutApplyAreNotUploaded) {
  video();
  auto t = solid(10, 10, {0, 0, 1, 1});
  list.items.push_back(quad(t, box(0, 0, 10, 10)));
  frame();
  // The first frame has already taken the texture, so any pixel counted in the second one could
  // come only from this write.
  t->setPixel(0, 0, {1, 0, 0, 1});
  frame();
  EXPECT_EQ(video_->drawer()->uploads().pixels(), 0);
}

// The renderer keeps an upright and a mirrored copy of a texture, opaque ones drawn without
// blending: a change after both exist reaches both, and a texel made see-through, or a tint that
// is, lets what is below show through again.
struct CopyCase {
  const char* name;
  bool upsideDown;   // drawn mirrored, from the mirrored copy
  float stampAlpha;  // the alpha written into the changed texels
  // Applied to the tested quad only from the second frame on; in the first it is drawn with the
  // full tint.
  float tintAlpha;
  Rgba changed;      // what shows where the texels changed
};

class CopyTest : public OffscreenTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTest, ChangesAndSeeThroughTexelsReachTheDrawnCopy) {
  const CopyCase& c = GetParam();
  video();
  auto t = solid(10, 10, {0, 0, 1, 1});
  Affine2 where = c.upsideDown ? box(0, 10, 10, -10) : box(0, 0, 10, 10);
  // Item 0, a red ground that shows wherever the quad above it lets something through. The other
  // copy becomes item 1, off to the right and clear of the probes, and the tested quad item 2, the
  // index used further down.
  list.items.push_back(quad(solid(1, 1, {1, 0, 0, 1}), box(0, 0, 10, 10)));
  // The other copy is drawn first, so that it is the one to take the change from the texture.
  list.items.push_back(quad(t, c.upsideDown ? box(20, 0, 10, 10) : box(20, 10, 10, -10)));
  list.items.push_back(quad(t, where));
  // Makes the renderer build both copies before the texture changes; otherwise the change would
  // already be in them when they are first made.
  frame();
  // The texels of the bottom-left 3 x 3 corner on the screen.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) t->setPixel(x, c.upsideDown ? 9 - y : y, {0, 1, 0, c.stampAlpha});
  // For the mirrored quad, screen row 0 shows texture row 9, so rows 9, 8 and 7 were written to
  // change the same screen corner.
  t->apply();
  std::get<DrawQuad>(list.items[2]).tint.a = c.tintAlpha;
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 1, 1, c.changed));
  // Half of the blue over the red ground gives about (128, 0, 127). In the same way the stamped
  // green under that tint gives (128, 127, 0), as its case expects.
  Rgba untouched = c.tintAlpha < 1 ? Rgba{128, 0, 127, 255} : kBlue;
  EXPECT_TRUE(isColour(img, 6, 6, untouched));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopyTest,
    ::testing::Values(CopyCase{"upright_opaque_change", false, 1, 1, kGreen},
                      CopyCase{"mirrored_opaque_change", true, 1, 1, kGreen},
                      CopyCase{"upright_made_see_through", false, 0, 1, kRed},
                      CopyCase{"mirrored_made_see_through", true, 0, 1, kRed},
                      CopyCase{"opaque_under_a_faint_tint", false, 1, 0.5f, {128, 127, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffscreenTest, LabelPixelsChangeWithItsTextAndOnlyThenIsItRasterisedAgain) {
  video(200, 100);
  DrawText label;
  label.key = 7;
  label.text = "ROACH";
  label.rect = {0, 0, 200, 100};
  label.pixelSize = 40;
  list.items.push_back(label);
  DecodedImage first = frame();
  // A running total over the device's life, unlike the upload counts, so the checks below compare
  // against this starting value.
  long long rasters = video_->drawer()->textRasterisations();
  bool anyLit = false;
  for (size_t i = 0; i < first.rgba.size(); i += 4) anyLit = anyLit || first.rgba[i] > 200;
  ASSERT_TRUE(anyLit) << "the bundled font draws white text";

  DecodedImage same = frame();
  EXPECT_EQ(video_->drawer()->textRasterisations(), rasters);
  EXPECT_EQ(same.rgba, first.rgba);

  std::get<DrawText>(list.items[0]).color = {1, 0, 0, 1};
  frame();
  EXPECT_EQ(video_->drawer()->textRasterisations(), rasters) << "a colour change is a tint";

  // Back to white, so that the comparison with the first frame at the end can differ only because
  // of the text. The key stays the same, so the new text alone has to cause the one extra raster.
  std::get<DrawText>(list.items[0]).color = {1, 1, 1, 1};
  std::get<DrawText>(list.items[0]).text = "REVEAL";
  DecodedImage changed = frame();
  EXPECT_EQ(video_->drawer()->textRasterisations(), rasters + 1);
  EXPECT_NE(changed.rgba, first.rgba);
}

TEST_F(OffscreenTest, LineBreaksMakeMoreLines) {
  // Counts the pixel rows with at least one bright pixel, a measure of how tall the text is that
  // does not depend on where the label places it.
  auto litRows = [](const DecodedImage& img) {
    int rows = 0;
    for (int y = 0; y < img.height; ++y) {
      bool lit = false;
      for (int x = 0; x < img.width; ++x) lit = lit || at(img, x, y).r > 128;
      rows += lit;
    }
    return rows;
  };
  video(200, 200);
  DrawText label;
  label.key = 1;
  label.text = "HP 3/3";
  label.rect = {0, 0, 200, 200};
  label.pixelSize = 30;
  list.items.push_back(label);
  int one = litRows(frame());
  std::get<DrawText>(list.items[0]).text = "HP 3/3\nLV 0";
  int two = litRows(frame());
  EXPECT_GT(one, 10);
  // Asks for more than one and a half times the rows: if one line lights 20 rows, two must light
  // more than 30. A line break that was ignored would leave the count about the same.
  EXPECT_GT(two, one * 3 / 2);
}

TEST_F(OffscreenTest, EmptyTextDrawsNothing) {
  video();
  DrawText label;
  // The text is never set, so the label goes into the list empty.
  label.key = 1;
  label.rect = {0, 0, 100, 100};
  label.pixelSize = 20;
  list.items.push_back(label);
  DecodedImage img = frame();
  // ASSERT stops at the first lit pixel, where EXPECT could report thousands.
  for (size_t i = 0; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 0);
}

TEST_F(OffscreenTest, SameListGivesTheSameBytesOnAFreshDevice) {
  // Each call makes a new device and new textures, but the list belongs to the fixture and
  // outlives both, so it has to be cleared or the second run would draw everything twice. The turn
  // by 33 degrees puts slanted edges into the comparison, where rounding matters most.
  auto draw = [&] {
    video(120, 160);
    list.items.clear();
    list.items.push_back(quad(redBlue(), Affine2::translate(60, 80) * Affine2::rotateDegrees(33) *
                                             Affine2::scale(50, 20)));
    DrawText label;
    label.key = 3;
    label.text = "SCORE : 1200";
    label.rect = {0, 0, 120, 40};
    label.pixelSize = 14;
    list.items.push_back(label);
    return frame().rgba;
  };
  EXPECT_EQ(draw(), draw());
}

TEST(OffscreenVideo, DrawsOnlyTheFramesAskedFor) {
  Log log;
  log.setEcho(false);
  auto video = makeOffscreenVideo(9, 16, log);
  EXPECT_FALSE(video->wantsFrame());
  EXPECT_FALSE(video->readPixels().has_value()) << "nothing drawn yet";
  // One request is good for one frame: render() uses it up, and wantsFrame() is false again
  // afterwards.
  video->requestFrame();
  EXPECT_TRUE(video->wantsFrame());
  DrawList list;
  list.screenWidth = 9;
  list.screenHeight = 16;
  video->render(list);
  EXPECT_FALSE(video->wantsFrame());
  auto img = video->readPixels();
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width, 9);
  // Four bytes a pixel with no padding between rows: 9 x 16 x 4 = 576.
  EXPECT_EQ(img->rgba.size(), 9u * 16 * 4);

  // With the last argument true, the device wants frames without any request.
  auto every = makeOffscreenVideo(9, 16, log, true);
  EXPECT_TRUE(every->wantsFrame());
}

}  // namespace
}  // namespace rr
