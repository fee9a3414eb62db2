// The reveal stamp on the hidden picture's 512 x 512 mask, beside its floor.
//
// The game's path: a 32 x 32 brush written into the mask texture, the apply, the composition of
// the masked picture under the stamp and its upload, as a drawn frame does. The floor does the same
// work in the plainest way: the brush's bytes copied row by row into a byte mask, the same
// rectangle of the picture composed by a flat loop, and SDL_UpdateTexture of that rectangle.
//
// "Fresh": every stamp lands on covered texels (a sweep over the mask, covered again outside the
// timing when it is full). "16 in a row": sixteen stamps along a diagonal between two draws, as a
// fast drag lays them.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backends/sdl/gpu_textures.h"
#include "platform/backends/sdl/mask_compositor.h"
#include "platform/backends/sdl/texture_changes.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/texture.h"

namespace rr {
namespace {

constexpr int kSide = 512;
constexpr int kBrush = 32;
constexpr int kCutoffByte = 128;  // a mask cut-off of 0.5

// A picture with some variety in its bytes, so that nothing is uniformly zero.
std::vector<uint8_t> pictureBytes() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>((i * 37) >> 3);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

// Places of a sweep over the mask, one brush apart, row after row.
class Sweep {
 public:
  // The next place; `wrapped` tells that the mask is full and must be covered again.
  std::pair<int, int> next(bool* wrapped) {
    *wrapped = false;
    std::pair<int, int> at{x_, y_};
    x_ += kBrush;
    if (x_ >= kSide) {
      x_ = 0;
      y_ += kBrush;
      if (y_ >= kSide) {
        y_ = 0;
        *wrapped = true;
      }
    }
    return at;
  }
  // Sixteen places along a diagonal, starting at the next column of the sweep.
  std::vector<std::pair<int, int>> diagonal(bool* wrapped) {
    *wrapped = false;
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < 16; ++i) out.push_back({(column_ + i * kBrush) % kSide, i * kBrush});
    column_ += kBrush;
    if (column_ >= kSide) {
      column_ = 0;
      *wrapped = true;
    }
    return out;
  }

 private:
  int x_ = 0, y_ = 0, column_ = 0;
};

// A software renderer of its own, for the uploads.
class Renderer {
 public:
  Renderer() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  }
  ~Renderer() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SDL_Renderer* get() const { return renderer_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// The game's textures, compositor and stamp.
class GameMask {
 public:
  GameMask() {
    if (!renderer_.get()) return;
    picture_ = std::make_shared<Texture>(kSide, kSide);
    picture_->replace(kSide, kSide, pictureBytes());
    mask_ = std::make_shared<Texture>(kSide, kSide);
    compositor_.emplace(renderer_.get(), changes_, stats_);
    quad_.texture = picture_;
    quad_.src = {0, 0, kSide, kSide};
    quad_.toScreen = Affine2::scale(kSide, kSide);
    quad_.mask = 0;
    mask0_.texture = mask_;
    mask0_.src = {0, 0, kSide, kSide};
    mask0_.toScreen = Affine2::scale(kSide, kSide);
    mask0_.cutoff = 0.5f;
    cover();
  }
  ~GameMask() { compositor_.reset(); }
  bool ok() const { return compositor_ && composed_; }

  // The brush converted once and written in runs along its rows, as the game's stamp does on
  // covered texels.
  void stamp(int x0, int y0) {
    for (int y = y0; y < y0 + kBrush; ++y) mask_->setRowBytes(x0, y, brush_.data(), kBrush);
    mask_->apply();
  }
  // What a drawn frame does with the stamps since the last one.
  void draw() {
    changes_.sync(picture_);
    changes_.sync(mask_);
    composed_ = compositor_->composite(quad_, mask0_) != nullptr;
  }
  void cover() {
    mask_->setPixels(std::vector<Color>(static_cast<size_t>(kSide) * kSide, Color{}));
    mask_->apply();
    draw();
  }
  long long takeUploadedPixels() {
    long long n = stats_.pixels();
    stats_.reset();
    return n;
  }

 private:
  Renderer renderer_;
  TextureChanges changes_;
  UploadStats stats_;
  std::optional<MaskCompositor> compositor_;
  std::shared_ptr<Texture> picture_, mask_;
  DrawQuad quad_;
  DrawMask mask0_;
  std::vector<Rgba8> brush_ = std::vector<Rgba8>(kBrush, Texture::toRgba8({1, 1, 1, 1}));
  bool composed_ = false;
};

// The floor: byte buffers, a flat composition loop and the same uploads.
class FloorMask {
 public:
  FloorMask()
      : picture_(pictureBytes()),
        mask_(static_cast<size_t>(kSide) * kSide * 4, 0),
        composite_(static_cast<size_t>(kSide) * kSide * 4, 0),
        brush_(static_cast<size_t>(kBrush) * kBrush * 4, 255) {
    if (!renderer_.get()) return;
    texture_ = SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                 SDL_TEXTUREACCESS_STATIC, kSide, kSide);
  }
  ~FloorMask() {
    if (texture_) SDL_DestroyTexture(texture_);
  }
  bool ok() const { return texture_ != nullptr; }

  void stamp(int x0, int y0) {
    for (int y = y0; y < y0 + kBrush; ++y)
      std::memcpy(&mask_[(static_cast<size_t>(y) * kSide + x0) * 4],
                  &brush_[static_cast<size_t>(y - y0) * kBrush * 4], kBrush * 4);
    rects_.push_back({x0, y0, kBrush, kBrush});
  }
  void draw() {
    for (const SDL_Rect& r : rects_) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        size_t at = (static_cast<size_t>(y) * kSide + r.x) * 4;
        for (int x = 0; x < r.w; ++x, at += 4) {
          std::memcpy(&composite_[at], &picture_[at], 3);
          composite_[at + 3] = mask_[at + 3] >= kCutoffByte ? picture_[at + 3] : 0;
        }
      }
      SDL_UpdateTexture(texture_, &r, &composite_[(static_cast<size_t>(r.y) * kSide + r.x) * 4],
                        kSide * 4);
    }
    rects_.clear();
  }
  void cover() {
    std::fill(mask_.begin(), mask_.end(), 0);
    rects_.push_back({0, 0, kSide, kSide});
    draw();
  }

 private:
  Renderer renderer_;
  std::vector<uint8_t> picture_, mask_, composite_, brush_;
  std::vector<SDL_Rect> rects_;
  SDL_Texture* texture_ = nullptr;
};

template <class Mask>
void freshStamp(benchmark::State& state) {
  Mask mask;
  if (!mask.ok()) return state.SkipWithError("no software renderer");
  Sweep sweep;
  for (auto _ : state) {
    bool wrapped = false;
    auto [x, y] = sweep.next(&wrapped);
    mask.stamp(x, y);
    mask.draw();
    if (wrapped) {
      state.PauseTiming();
      mask.cover();
      state.ResumeTiming();
    }
  }
}

template <class Mask>
void sixteenStamps(benchmark::State& state) {
  Mask mask;
  if (!mask.ok()) return state.SkipWithError("no software renderer");
  Sweep sweep;
  for (auto _ : state) {
    bool wrapped = false;
    for (auto [x, y] : sweep.diagonal(&wrapped)) mask.stamp(x, y);
    mask.draw();
    if (wrapped) {
      state.PauseTiming();
      mask.cover();
      state.ResumeTiming();
    }
  }
}

void BM_MaskFreshStamp(benchmark::State& state) { freshStamp<GameMask>(state); }
BENCHMARK(BM_MaskFreshStamp);
void BM_MaskFreshStampFloor(benchmark::State& state) { freshStamp<FloorMask>(state); }
BENCHMARK(BM_MaskFreshStampFloor);

void BM_Mask16Stamps(benchmark::State& state) { sixteenStamps<GameMask>(state); }
BENCHMARK(BM_Mask16Stamps);
void BM_Mask16StampsFloor(benchmark::State& state) { sixteenStamps<FloorMask>(state); }
BENCHMARK(BM_Mask16StampsFloor);

// How many pixels the game uploads for sixteen diagonal stamps, which change 16,384: a figure
// rather than a time.
void BM_Mask16StampsUploadedPixels(benchmark::State& state) {
  GameMask mask;
  if (!mask.ok()) return state.SkipWithError("no software renderer");
  Sweep sweep;
  mask.takeUploadedPixels();
  long long pixels = 0;
  for (auto _ : state) {
    bool wrapped = false;
    for (auto [x, y] : sweep.diagonal(&wrapped)) mask.stamp(x, y);
    mask.draw();
    pixels += mask.takeUploadedPixels();
    if (wrapped) {
      state.PauseTiming();
      mask.cover();
      mask.takeUploadedPixels();
      state.ResumeTiming();
    }
  }
  state.counters["pixels"] =
      benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Mask16StampsUploadedPixels);

}  // namespace
}  // namespace rr
