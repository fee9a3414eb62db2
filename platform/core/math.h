// Small value types shared by every layer: vectors, colours, rectangles and a 2D affine map.
#pragma once

#include <cmath>

namespace rr {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Colour channels in 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

// Two colours are "the same" when their squared channel distance is below 1e-10.
inline bool sameColor(Color p, Color q) {
  float dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b, da = p.a - q.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// Integer rectangle; an empty one has w or h <= 0.
struct RectI {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  // Smallest rectangle holding both.
  RectI united(const RectI& o) const;
};

struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// p' = (a*x + c*y + tx, b*x + d*y + ty)
struct Affine2 {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static Affine2 translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine2 scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine2 rotateDegrees(float deg);
  // Translation * rotation * scale, the usual object transform.
  static Affine2 trs(Vec2 t, float rotDeg, Vec2 s);

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  float determinant() const { return a * d - b * c; }
  // False when the map is not invertible.
  bool inverse(Affine2& out) const;
};

inline Affine2 operator*(const Affine2& m, const Affine2& n) {
  return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

}  // namespace rr
