// What drawing costs on the software renderer of headless runs.
//
// A busy play screen: the first play scene with half of its picture uncovered, its labels and
// buttons, and 50 more sprites on the field (turned and mirrored as enemies are). Drawn on its own,
// and drawn after one reveal stamp, as every frame of play with the finger held does.
//
// Beside each drawn screen, its floor: the same draw list issued straight to SDL (bench/raw_drawer.h).
//
// The mask texture's apply after a 32 x 32 stamp, which uploads the changed rectangle, beside the
// same stamp followed by an upload of the whole 512 x 512 texture.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <optional>

#include "bench/busy_play_screen.h"
#include "bench/raw_drawer.h"
#include "game/game_facts.h"
#include "platform/backends/sdl/gpu_textures.h"
#include "platform/draw/displays.h"
#include "platform/draw/draw_list.h"
#include "platform/render/scene_renderer.h"
#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

void BM_BusyPlayScreenDraw(benchmark::State& state) {
  bench::BusyPlayScreen screen;
  if (!screen.ok(state)) return;
  for (auto _ : state) screen.draw();
}
BENCHMARK(BM_BusyPlayScreenDraw)->Unit(benchmark::kMillisecond);

void BM_BusyPlayScreenDrawFloor(benchmark::State& state) {
  bench::BusyPlayScreen screen;
  if (!screen.ok(state)) return;
  bench::RawDrawer raw(screen.drawList(), test::gameAssets() / gameFacts().labelFont);
  if (!raw.ok()) return state.SkipWithError("no software renderer");
  for (auto _ : state) raw.draw();
}
BENCHMARK(BM_BusyPlayScreenDrawFloor)->Unit(benchmark::kMillisecond);

void BM_BusyPlayScreenStampAndDraw(benchmark::State& state) {
  bench::BusyPlayScreen screen;
  if (!screen.ok(state)) return;
  for (auto _ : state) screen.stampAndDraw();
}
BENCHMARK(BM_BusyPlayScreenStampAndDraw)->Unit(benchmark::kMillisecond);

// The mask texture and its copy on a software renderer.
class MaskUpload {
 public:
  MaskUpload() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) return;
    textures_.emplace(renderer_, changes_, stats_);
    mask_ = std::make_shared<Texture>(512, 512);
    mask_->setPixels(std::vector<Color>(512 * 512, Color{}));
    mask_->apply();
    changes_.sync(mask_);
    copy_ = textures_->get(mask_);
  }
  ~MaskUpload() {
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  bool ok(benchmark::State& state) {
    if (!copy_) state.SkipWithError("no software renderer");
    return copy_ != nullptr;
  }

  // A 32 x 32 block of brush pixels, at the next place of a sweep, and the apply.
  void stamp() {
    Color c = (x_ / 32 + y_ / 32) % 2 ? Color{1, 1, 1, 1} : Color{0.5f, 0.8f, 1, 1};
    for (int y = y_; y < y_ + 32; ++y)
      for (int x = x_; x < x_ + 32; ++x) mask_->setPixel(x, y, c);
    mask_->apply();
    x_ += 32;
    if (x_ >= 512) {
      x_ = 0;
      y_ = (y_ + 32) % 512;
    }
  }
  // The changed rectangle goes to the renderer's copy.
  void uploadChanged() {
    changes_.sync(mask_);
    textures_->get(mask_);
  }
  // The whole texture goes to the renderer's copy.
  void uploadWhole() {
    mask_->takeUploadRect();
    uploadRect(copy_, mask_->rgba().data(), 512, 512, {0, 0, 512, 512}, stats_);
  }
  long long uploadedPixels() {
    long long n = stats_.pixels();
    stats_.reset();
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TextureChanges changes_;
  UploadStats stats_;
  std::optional<GpuTextures> textures_;
  std::shared_ptr<Texture> mask_;
  SDL_Texture* copy_ = nullptr;
  int x_ = 0, y_ = 0;
};

void BM_MaskApplyAfterStampUploadsTheStamp(benchmark::State& state) {
  MaskUpload mask;
  if (!mask.ok(state)) return;
  mask.uploadedPixels();
  for (auto _ : state) {
    mask.stamp();
    mask.uploadChanged();
  }
  state.counters["pixels"] = benchmark::Counter(static_cast<double>(mask.uploadedPixels()),
                                                benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MaskApplyAfterStampUploadsTheStamp);

void BM_MaskApplyAfterStampUploadsAll512x512(benchmark::State& state) {
  MaskUpload mask;
  if (!mask.ok(state)) return;
  mask.uploadedPixels();
  for (auto _ : state) {
    mask.stamp();
    mask.uploadWhole();
  }
  state.counters["pixels"] = benchmark::Counter(static_cast<double>(mask.uploadedPixels()),
                                                benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MaskApplyAfterStampUploadsAll512x512);

}  // namespace
}  // namespace rr
