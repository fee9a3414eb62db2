// A texture whose CPU copy is the master: per-pixel read and write, wrap and filter modes, and
// apply, which hands the backend only the rectangle changed since the last apply.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace rr {

enum class WrapMode { Repeat, Clamp };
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
  // The region (in top-down rows) changed by applies since the backend last took it.
  RectI takeUploadRect();
  // Unique per texture in this process, for backend caches.
  uint64_t uid() const { return uid_; }

 private:
  int width_;
  int height_;
  WrapMode wrap_ = WrapMode::Repeat;
  FilterMode filter_ = FilterMode::Bilinear;
  std::vector<uint8_t> rgba_;
  RectI pending_;  // written since the last apply
  RectI upload_;   // applied since the backend last uploaded
  uint64_t version_ = 1;
  uint64_t generation_ = 1;
  uint64_t uid_;
};

}  // namespace rr
