#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

}  // namespace
}  // namespace rr
