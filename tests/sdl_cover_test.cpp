// A masked picture drawn right over its cover is drawn as one opaque texture where the two fill the
// same whole pixels one texel a pixel, and the frame is byte for byte the frame of the two layers
// drawn apart, before and after stamps into the mask; elsewhere the layers are drawn apart.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "game/game_facts.h"
#include "platform/backends/sdl/offscreen_video.h"
#include "platform/core/log.h"
#include "platform/draw/draw_list.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

constexpr int kScreen = 96;
constexpr int kSide = 48;

// An opaque pattern of many colours, so that any texel taken from the wrong layer shows.
std::shared_ptr<Texture> pattern(int w, int h, int seed, float seeThroughAlpha = 1) {
  auto t = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->setPixel(x, y, {static_cast<float>((x * 37 + y * 11 + seed) % 256) / 255.0f,
                         static_cast<float>((x * 5 + y * 53 + seed * 3) % 256) / 255.0f,
                         static_cast<float>((x * y + seed * 7) % 256) / 255.0f,
                         x == 3 && y == 3 ? seeThroughAlpha : 1.0f});
  t->apply();
  return t;
}

Affine2 box(float x, float y, float w, float h) {
  return Affine2::translate(x, y) * Affine2::scale(w, h);
}

struct CoverCase {
  const char* name;
  Affine2 place;        // of both layers
  int coverSide;        // the cover's texture is this square
  float coverAlpha;     // of one of its texels
  bool drawnAsOne;
};
void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.name; }

class CoverTest : public ::testing::TestWithParam<CoverCase> {
 protected:
  void SetUp() override {
    log.setEcho(false);
    const CoverCase& c = GetParam();
    // A mask of each list's own: a texture hands its changes to one drawer.
    for (auto& mask : masks) {
      mask = std::make_shared<Texture>(32, 32);
      mask->setFilterMode(FilterMode::Point);
      mask->setPixels(std::vector<Color>(32 * 32, Color{0, 0, 0, 0}));
      mask->apply();
    }
    DrawQuad cover{pattern(c.coverSide, c.coverSide, 1, c.coverAlpha),
                   {0, 0, static_cast<float>(c.coverSide), static_cast<float>(c.coverSide)},
                   c.place, {1, 1, 1, 1}, -1};
    DrawQuad picture{pattern(kSide, kSide, 2), {0, 0, kSide, kSide}, c.place, {1, 1, 1, 1}, 0};
    for (DrawList* list : {&together, &apart}) {
      list->screenWidth = list->screenHeight = kScreen;
      list->masks.push_back(DrawMask{masks[list == &apart], {0, 0, 32, 32}, c.place, 0.5f});
      list->items.push_back(cover);
      // Nothing drawn, yet an item between the layers: they are drawn apart.
      if (list == &apart) list->items.push_back(DrawFill{{0, 0, 1, 1}, {0, 0, 0, 0}});
      list->items.push_back(picture);
    }
    for (auto* v : {&videoTogether, &videoApart}) {
      *v = std::make_unique<OffscreenVideo>(kScreen, kScreen,
                                            test::gameAssets() / gameFacts().labelFont, log, true);
      ASSERT_TRUE((*v)->ok());
    }
  }
  std::vector<uint8_t> frame(OffscreenVideo& video, const DrawList& list) {
    video.render(list);
    auto img = video.readPixels();
    return img ? img->rgba : std::vector<uint8_t>{};
  }
  void stamp(int x0, int y0, int w, int h) {
    for (auto& mask : masks) {
      for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) mask->setPixel(x, y, {1, 1, 1, 1});
      mask->apply();
    }
  }
  void expectSameFrames(const char* when) {
    std::vector<uint8_t> a = frame(*videoTogether, together), b = frame(*videoApart, apart);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << when;
  }

  Log log;
  std::shared_ptr<Texture> masks[2];
  DrawList together, apart;
  std::unique_ptr<OffscreenVideo> videoTogether, videoApart;
};

TEST_P(CoverTest, FramesEqualTheLayersDrawnApart) {
  expectSameFrames("all covered");
  stamp(4, 4, 10, 6);
  stamp(20, 0, 12, 32);
  expectSameFrames("after stamps");
  stamp(0, 0, 32, 32);
  expectSameFrames("all uncovered");
}

TEST_P(CoverTest, OneOpaqueTextureOnlyWhereTheLayersAllowIt) {
  const CoverCase& c = GetParam();
  frame(*videoTogether, together);
  // The first frame uploads every texture it draws: the composed picture alone when the two are
  // drawn as one, the cover's copy too when they are not.
  const long long picture = kSide * kSide, cover = c.coverSide * c.coverSide;
  EXPECT_EQ(videoTogether->drawer()->uploads().pixels(), c.drawnAsOne ? picture : picture + cover);
  stamp(4, 4, 4, 4);
  frame(*videoTogether, together);
  EXPECT_LE(videoTogether->drawer()->uploads().pixels(), 10 * 10) << "only around the stamp";
}

INSTANTIATE_TEST_SUITE_P(
    Placements, CoverTest,
    ::testing::Values(
        CoverCase{"OnePixelATexel", box(10, 20, kSide, kSide), kSide, 1, true},
        CoverCase{"AtTheOrigin", box(0, 0, kSide, kSide), kSide, 1, true},
        CoverCase{"Scaled", box(10, 20, kSide * 1.5f, kSide * 1.5f), kSide, 1, false},
        CoverCase{"HalfAPixelOff", box(10.5f, 20, kSide, kSide), kSide, 1, false},
        CoverCase{"Mirrored", box(10 + kSide, 20, -kSide, kSide), kSide, 1, false},
        CoverCase{"QuarterTurn", Affine2::translate(60, 20) * Affine2::rotateDegrees(90) *
                                     Affine2::scale(kSide, kSide),
                  kSide, 1, false},
        CoverCase{"CoverSeeThroughInOneTexel", box(10, 20, kSide, kSide), kSide, 0.5f, false},
        CoverCase{"CoverOfAnotherSize", box(10, 20, kSide, kSide), kSide / 2, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
