/*
 * Joins rectangles, and builds and inverts affine maps.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace rr {

RectI RectI::united(const RectI& o) const {
  // An empty rectangle's position must not stretch the result.
  if (empty()) return o;
  if (o.empty()) return *this;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Affine2 Affine2::rotateDegrees(float deg) {
  // Exact values for the quarter turns keep mirrored and turned sprites pixel-exact.
  float turns = deg / 90.0f;
  // The bound keeps the cast to int in range; larger angles and NaN take the general path.
  if (std::fabs(turns) < 1e6f && turns == std::floor(turns)) {
    static constexpr float kCosSin[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // The second modulo lifts negative turns into 0..3: -90 degrees is turn -1, which gives 3.
    int q = ((static_cast<int>(turns) % 4) + 4) % 4;
    float c = kCosSin[q][0], s = kCosSin[q][1];
    return {c, s, -s, c, 0, 0};
  }
  float r = deg * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {c, s, -s, c, 0, 0};
}

Affine2 Affine2::trs(Vec2 t, float rotDeg, Vec2 s) {
  Affine2 m = scale(s.x, s.y);
  // Scale stands on the right, so it applies before the rotation.
  if (rotDeg != 0.0f) m = rotateDegrees(rotDeg) * m;
  m.tx = t.x;
  m.ty = t.y;
  return m;
}

bool Affine2::inverse(Affine2& out) const {
  float det = determinant();
  if (det == 0.0f || !std::isfinite(det)) return false;
  float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // Uses the inverted a to d just written, so `out` must not be this map itself.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

}  // namespace rr
