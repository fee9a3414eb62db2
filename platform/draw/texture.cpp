/*
 * Keeps texel bytes top row first while callers count rows from the bottom, so pixel access flips
 * y. Writes change the bytes at once and grow one pending rectangle; apply moves that rectangle
 * into the upload list and bumps the version, and a backend then empties the list through
 * takeUploadRects. Writes not yet applied are therefore visible to getPixel but absent from that
 * list.
 */
#include "platform/draw/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace rr {

namespace {
// Atomic, so textures made on different threads still get different ids.
std::atomic<uint64_t> nextUid{1};

// Rounds v * 255 to the nearest byte, halves up, as lround does for these values; a NaN gives 0.
// The fraction x - trunc(x) is exact for x below 256, so no rounding call is needed.
uint8_t toByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  float x = v * 255.0f;
  int whole = static_cast<int>(x);
  // For example 0.5 gives 127.5, whose fraction is exactly one half, so the byte is 128.
  return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}
}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rgba_(static_cast<size_t>(width_) * height_ * 4, 0),
      uid_(nextUid++) {
  upload_ = RectI{0, 0, width_, height_};
}

Color Texture::getPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &rgba_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Rgba8 Texture::toRgba8(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

void Texture::setPixel(int x, int y, Color c) { setPixelBytes(x, y, toRgba8(c)); }


void Texture::setRowBytes(int x, int y, const Rgba8* colors, int count) {
  static_assert(sizeof(Rgba8) == 4, "a colour's bytes are the texel's bytes");
  if (y < 0 || y >= height_ || count <= 0) return;
  int first = std::max(x, 0), last = std::min(x + count, width_);
  if (last <= first) return;
  const int row = height_ - 1 - y;
  // With x = -2, count = 5 and width 10, columns 0 to 2 are filled from colors[2] onwards.
  std::memcpy(&rgba_[(static_cast<size_t>(row) * width_ + first) * 4], colors + (first - x),
              static_cast<size_t>(last - first) * 4);
  if (pending_.empty()) {
    pending_ = {first, row, last - first, 1};
    return;
  }
  const int x0 = std::min(pending_.x, first), x1 = std::max(pending_.x + pending_.w, last);
  const int y0 = std::min(pending_.y, row), y1 = std::max(pending_.y + pending_.h, row + 1);
  pending_ = {x0, y0, x1 - x0, y1 - y0};
}

void Texture::setPixels(const std::vector<Color>& colors) {
  size_t n = std::min(colors.size(), static_cast<size_t>(width_) * height_);
  for (size_t i = 0; i < n; ++i) {
    int x = static_cast<int>(i % width_), y = static_cast<int>(i / width_);
    uint8_t* p = &rgba_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
    const Color& c = colors[i];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
  }
  // Marked whole even when fewer colours than texels came; the texels past them keep their bytes.
  pending_ = {0, 0, width_, height_};
}

void Texture::replace(int width, int height, std::vector<uint8_t> rgbaTopDown) {
  width_ = width;
  height_ = height;
  rgba_ = std::move(rgbaTopDown);
  rgba_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
  // Pending coordinates belong to the old size; the whole new picture is queued directly, without
  // apply.
  pending_ = {};
  upload_ = RectI{0, 0, width_, height_};
  ++generation_;
  ++version_;
}

void Texture::apply() {
  if (pending_.empty()) return;
  upload_.add(pending_);
  pending_ = {};
  ++version_;
}

RectList Texture::takeUploadRects() {
  RectList r = std::move(upload_);
  // A moved-from list has unspecified content, so it is emptied explicitly.
  upload_.clear();
  return r;
}

}  // namespace rr
