// A texture whose CPU copy is the master: per-pixel read and write, wrap and filter modes, and
// apply, which hands the backend only the rectangle changed since the last apply.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/draw/rect_list.h"

namespace rr {

enum class WrapMode { Repeat, Clamp };

// A colour as the texture stores it, one byte a channel.
struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};
enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  Texture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  WrapMode wrapMode() const { return wrap_; }
  void setWrapMode(WrapMode m) { wrap_ = m; }
  FilterMode filterMode() const { return filter_; }
  void setFilterMode(FilterMode m) { filter_ = m; }

  // Pixel (x, y) with rows counted from the bottom. Reads outside clamp to the edge.
  Color getPixel(int x, int y) const;
  void setPixel(int x, int y, Color c);
  // The same write with the colour converted already (toRgba8): a brush converted once is
  // stamped by byte copies.
  void setPixelBytes(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    int row = height_ - 1 - y;
    uint8_t* p = &rgba_[(static_cast<size_t>(row) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    if (pending_.empty()) {
      pending_ = {x, row, 1, 1};
      return;
    }
    // The pending rectangle grows to hold the pixel.
    if (x < pending_.x) {
      pending_.w += pending_.x - x;
      pending_.x = x;
    } else if (x >= pending_.x + pending_.w) {
      pending_.w = x + 1 - pending_.x;
    }
    if (row < pending_.y) {
      pending_.h += pending_.y - row;
      pending_.y = row;
    } else if (row >= pending_.y + pending_.h) {
      pending_.h = row + 1 - pending_.y;
    }
  }
  // `count` converted colours from (x, y) rightwards along one row, as that many setPixelBytes;
  // the part outside the texture is skipped.
  void setRowBytes(int x, int y, const Rgba8* colors, int count);
  // The bytes a colour is stored as: each channel clamped to 0..1 and rounded to the nearest of
  // 0..255, halves up.
  static Rgba8 toRgba8(Color c);
  // Row-major from the bottom row, width * height colours.
  void setPixels(const std::vector<Color>& colors);
  // Replaces size and content (an image load); rows of `rgba` from the top, 4 bytes a pixel.
  void replace(int width, int height, std::vector<uint8_t> rgbaTopDown);

  // Makes the writes since the last apply visible to the backend.
  void apply();

  // ---- for backends ----
  // RGBA bytes, rows from the top (the order textures are uploaded in).
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  // Bumped by every apply; a backend re-uploads when its copy is older.
  uint64_t version() const { return version_; }
  // Bumped when the size changes, which needs a new GPU texture.
  uint64_t generation() const { return generation_; }
  // The regions (in top-down rows) changed by applies since the backend last took them: each
  // apply's rectangle, merged only with those it overlaps.
  RectList takeUploadRects();
  // Their bounds.
  RectI takeUploadRect() { return takeUploadRects().bounds(); }
  // Unique per texture in this process, for backend caches.
  uint64_t uid() const { return uid_; }

 private:
  int width_;
  int height_;
  WrapMode wrap_ = WrapMode::Repeat;
  FilterMode filter_ = FilterMode::Bilinear;
  std::vector<uint8_t> rgba_;
  RectI pending_;  // written since the last apply
  RectList upload_;  // applied since the backend last uploaded
  uint64_t version_ = 1;
  uint64_t generation_ = 1;
  uint64_t uid_;
};

}  // namespace rr
