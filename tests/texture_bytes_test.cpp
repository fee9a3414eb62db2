#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/draw/texture.h"

namespace rr {
namespace {

// The byte of a channel as the texture has always stored it: clamped, times 255, rounded.
uint8_t reference(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Every colour converts to the same bytes as before, across the whole range of floats between 0
// and 1 (a sample of bit patterns, with the halves between bytes), and outside it.
TEST(TextureBytes, ConversionMatchesRoundingAcrossTheRange) {
  auto check = [](float v) {
    Rgba8 b = Texture::toRgba8({v, v, v, v});
    ASSERT_EQ(b.r, reference(v)) << v;
    ASSERT_EQ(b.a, reference(v)) << v;
  };
  uint32_t one;
  const float kOne = 1.0f;
  std::memcpy(&one, &kOne, sizeof one);
  for (uint32_t bits = 0; bits <= one; bits += 251) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    check(v);
  }
  for (int k = 0; k < 255; ++k) {
    float half = (static_cast<float>(k) + 0.5f) / 255.0f;
    for (float v : {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f)}) check(v);
  }
  for (float v : {-1.0f, -0.0f, 1.0f, 2.0f, std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    check(v);
}

// A pixel written as bytes reads back as the colour written as a colour.
TEST(TextureBytes, ByteWriteEqualsColourWrite) {
  Texture a(4, 4), b(4, 4);
  Color c{0.2f, 0.5f, 0.75f, 1.0f};
  a.setPixel(1, 2, c);
  b.setPixelBytes(1, 2, Texture::toRgba8(c));
  EXPECT_EQ(a.rgba(), b.rgba());
  a.apply();
  b.apply();
  RectI ra = a.takeUploadRect(), rb = b.takeUploadRect();
  EXPECT_EQ(ra.x, rb.x);
  EXPECT_EQ(ra.y, rb.y);
  EXPECT_EQ(ra.w, rb.w);
  EXPECT_EQ(ra.h, rb.h);
}


// A run along a row writes what as many single writes do, and grows the changed rectangle alike:
// inside, cut at either side, wholly outside, and after earlier writes elsewhere.
struct RowCase {
  const char* name;
  int x, y, count;
  bool earlierWrite;  // a pixel written at (6, 1) before the run
};

class RowWrites : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowWrites, RunEqualsSingleWrites) {
  const RowCase& c = GetParam();
  Texture runs(8, 6), singles(8, 6);
  std::vector<Rgba8> colours;
  for (int i = 0; i < std::max(c.count, 0); ++i)
    colours.push_back({static_cast<uint8_t>(10 + i), static_cast<uint8_t>(100 + i), 7, 255});
  if (c.earlierWrite) {
    runs.setPixelBytes(6, 1, {1, 2, 3, 4});
    singles.setPixelBytes(6, 1, {1, 2, 3, 4});
  }
  runs.setRowBytes(c.x, c.y, colours.data(), c.count);
  for (int i = 0; i < c.count; ++i) singles.setPixelBytes(c.x + i, c.y, colours[static_cast<size_t>(i)]);
  EXPECT_EQ(runs.rgba(), singles.rgba());
  runs.apply();
  singles.apply();
  RectI r = runs.takeUploadRect(), s = singles.takeUploadRect();
  EXPECT_EQ(r.x, s.x);
  EXPECT_EQ(r.y, s.y);
  EXPECT_EQ(r.w, s.w);
  EXPECT_EQ(r.h, s.h);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowWrites,
    ::testing::Values(RowCase{"Inside", 2, 3, 4, false}, RowCase{"CutOnTheLeft", -3, 0, 5, false},
                      RowCase{"CutOnTheRight", 5, 5, 6, false},
                      RowCase{"WiderThanTheTexture", -2, 2, 12, false},
                      RowCase{"LeftOfTheTexture", -6, 2, 4, false},
                      RowCase{"AboveTheTexture", 1, 6, 3, false},
                      RowCase{"Empty", 1, 1, 0, false},
                      RowCase{"AfterAnEarlierWrite", 0, 4, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
