// Turns by whole quarters map points exactly, so that turned and mirrored sprites stay on their
// pixels; other angles keep the ordinary rotation.
#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace rr {
namespace {

TEST(AffineRotation, QuarterTurnsAreExact) {
  struct Case {
    float degrees;
    Vec2 image;  // of the point (1, 0)
  };
  const Case cases[] = {{0, {1, 0}},    {90, {0, 1}},  {180, {-1, 0}}, {270, {0, -1}},
                        {360, {1, 0}},  {-90, {0, -1}}, {-180, {-1, 0}}, {450, {0, 1}}};
  for (const Case& c : cases) {
    Vec2 p = Affine2::rotateDegrees(c.degrees).apply({1, 0});
    EXPECT_EQ(p.x, c.image.x) << c.degrees;
    EXPECT_EQ(p.y, c.image.y) << c.degrees;
  }
}

TEST(AffineRotation, OtherAnglesTurnCounterclockwise) {
  Vec2 p = Affine2::rotateDegrees(30).apply({2, 0});
  EXPECT_NEAR(p.x, 1.7320508f, 1e-5f);
  EXPECT_NEAR(p.y, 1.0f, 1e-5f);
  Vec2 q = Affine2::rotateDegrees(-45).apply({0, 1});
  EXPECT_NEAR(q.x, 0.70710678f, 1e-5f);
  EXPECT_NEAR(q.y, 0.70710678f, 1e-5f);
}

}  // namespace
}  // namespace rr
