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

#include <climits>
#include <memory>
#include <optional>

#include "bench/raw_drawer.h"
#include "game/game_facts.h"
#include "game/player/cockroach_script.h"
#include "platform/backends/sdl/gpu_textures.h"
#include "platform/draw/displays.h"
#include "platform/draw/draw_list.h"
#include "platform/render/scene_renderer.h"
#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

constexpr int kExtraSprites = 50;

class BusyPlayScreen {
 public:
  BusyPlayScreen() {
    test::TestGameOptions options;
    options.draw = true;
    game_.emplace("Stage1", options);
    game_->frame(2);
    roach_ = game_->world().findObjectOfType<CockroachScript>();
    if (!roach_) return;
    roach_->intMaxTarget = INT32_MAX;  // the stamps below never clear the stage
    // Half of the picture uncovered, in bands, so that the masked draw has both kinds of pixels.
    for (float y = -320; y < 320; y += 80)
      for (float x = -320; x < 320; x += 16) roach_->PointMask({x, y});
    SceneObject* field = roach_->object().parent();
    Random random(3);
    for (int i = 0; i < kExtraSprites; ++i) {
      SceneObject& o = game_->world().createObject("Sprite" + std::to_string(i));
      o.setParent(field);
      o.setLocalPosition({random.rangeFloat(-340, 340), random.rangeFloat(-600, 600), -1});
      o.setLocalScale({i % 2 ? -1.0f : 1.0f, 1, 1});
      o.setLocalRotation(static_cast<float>(i * 7 % 360));
      o.addComponent<SpriteRenderer>().setSprite(
          roach_->ANIMATIONS_COCKROACH[static_cast<size_t>(i) % roach_->ANIMATIONS_COCKROACH.size()]);
    }
    game_->engine().drawNow();
  }

  bool ok(benchmark::State& state) {
    if (!roach_ || roach_->ANIMATIONS_COCKROACH.empty()) {
      state.SkipWithError("the play scene has no cockroach to build the screen around");
      return false;
    }
    DrawList list;
    buildDrawList(game_->world(), 720, 1280, list, game_->engine().config().referenceSize);
    state.counters["items"] = static_cast<double>(list.items.size());
    return true;
  }

  void draw() { game_->engine().drawNow(); }

  DrawList drawList() {
    DrawList list;
    buildDrawList(game_->world(), 720, 1280, list, game_->engine().config().referenceSize);
    return list;
  }

  // One stamp at the next place of a sweep over the covered bands, then the draw.
  void stampAndDraw() {
    roach_->PointMask(cursor_);
    cursor_.x += 4;
    if (cursor_.x >= 320) {
      cursor_.x = -320;
      cursor_.y = cursor_.y >= 280 ? -280 : cursor_.y + 80;
    }
    draw();
  }

 private:
  std::optional<test::TestGame> game_;
  CockroachScript* roach_ = nullptr;
  Vec2 cursor_{-320, -280};
};

void BM_BusyPlayScreenDraw(benchmark::State& state) {
  BusyPlayScreen screen;
  if (!screen.ok(state)) return;
  for (auto _ : state) screen.draw();
}
BENCHMARK(BM_BusyPlayScreenDraw)->Unit(benchmark::kMillisecond);

void BM_BusyPlayScreenDrawFloor(benchmark::State& state) {
  BusyPlayScreen screen;
  if (!screen.ok(state)) return;
  bench::RawDrawer raw(screen.drawList(), test::gameAssets() / gameFacts().labelFont);
  if (!raw.ok()) return state.SkipWithError("no software renderer");
  for (auto _ : state) raw.draw();
}
BENCHMARK(BM_BusyPlayScreenDrawFloor)->Unit(benchmark::kMillisecond);

void BM_BusyPlayScreenStampAndDraw(benchmark::State& state) {
  BusyPlayScreen screen;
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
