// What one reveal stamp costs: PointMask on its own (stamp and apply), then PointMask followed by
// the draw of the masked hidden picture, once as the renderer does it (only the rectangle the
// stamp changed is composed again and uploaded) and once with the whole mask texture uploaded
// after every stamp, as a renderer without partial uploads would. The draw without any stamp is
// the base line of the two.
//
// The cursor sweeps the mask row by row, 4 touch-area units (the cockroach's top speed of 5 field
// units is about that) per stamp, so that every stamp uncovers a thin new strip as in play. When
// the sweep has covered the mask it is covered again, outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <variant>

#include "game/game_facts.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/core/log.h"
#include "platform/render/scene_renderer.h"
#include "tests/support/player_rig.h"

namespace rr {
namespace {

// A small screen keeps the blit of the picture from hiding what the upload costs.
constexpr int kScreenW = 90;
constexpr int kScreenH = 160;
constexpr float kStep = 4.0f;

enum class Upload { None, Changed, Whole };

class RevealBench {
 public:
  explicit RevealBench(Upload upload) : upload_(upload) {
    test::TestGameOptions options;
    options.screenWidth = kScreenW;
    options.screenHeight = kScreenH;
    rig_ = std::make_unique<test::PlayerRig>(options);
    rig_->startPlay();
    // The sweep never clears the stage.
    rig_->roach->intMaxTarget = INT32_MAX;
    if (upload_ != Upload::None) {
      log_.setEcho(false);
      video_ = makeOffscreenVideo(kScreenW, kScreenH, log_, true,
                                  test::gameAssets() / gameFacts().labelFont);
      list_ = maskedPicture();
      video_->render(list_);
    }
  }

  // The draw alone, nothing stamped: what every drawn figure below contains.
  void drawOnly() { video_->render(list_); }

  // One stamp at the next place of the sweep, and its draw.
  void step(benchmark::State& state) {
    if (cursor_.y >= 320) {
      state.PauseTiming();
      cover();
      state.ResumeTiming();
    }
    CockroachScript& roach = *rig_->roach;
    roach.PointMask(cursor_);
    if (upload_ == Upload::Whole) {
      // Same content, but the changed region now spans the whole texture.
      Texture& t = *roach.textureBGPixels;
      t.setPixel(0, 0, t.getPixel(0, 0));
      t.setPixel(t.width() - 1, t.height() - 1, t.getPixel(t.width() - 1, t.height() - 1));
      t.apply();
    }
    if (video_) video_->render(list_);
    cursor_.x += kStep;
    if (cursor_.x >= 320) {
      cursor_.x = -320;
      cursor_.y += 40;
    }
  }

 private:
  // The play field's draw list cut down to the hidden picture under its mask.
  DrawList maskedPicture() {
    DrawList all;
    buildDrawList(rig_->game.world(), kScreenW, kScreenH, all,
                  rig_->game.engine().config().referenceSize);
    DrawList out;
    out.screenWidth = all.screenWidth;
    out.screenHeight = all.screenHeight;
    out.masks = all.masks;
    for (const DrawItem& item : all.items)
      if (const auto* q = std::get_if<DrawQuad>(&item); q && q->mask >= 0) out.items.push_back(*q);
    return out;
  }

  void cover() {
    CockroachScript& roach = *rig_->roach;
    std::fill(roach.COLOR_BG_PIXELs.begin(), roach.COLOR_BG_PIXELs.end(), Color{});
    roach.textureBGPixels->setPixels(roach.COLOR_BG_PIXELs);
    roach.textureBGPixels->apply();
    roach.intTarget = 0;
    if (video_) video_->render(list_);
    cursor_ = {-320, -320};
  }

  Upload upload_;
  std::unique_ptr<test::PlayerRig> rig_;
  Log log_;
  std::unique_ptr<VideoDevice> video_;
  DrawList list_;
  Vec2 cursor_{-320, -320};
};

void BM_MaskedPictureDrawOnly(benchmark::State& state) {
  RevealBench bench(Upload::Changed);
  for (auto _ : state) bench.drawOnly();
}
BENCHMARK(BM_MaskedPictureDrawOnly);

void BM_PointMask(benchmark::State& state) {
  RevealBench bench(Upload::None);
  for (auto _ : state) bench.step(state);
}
BENCHMARK(BM_PointMask);

void BM_PointMaskUploadChanged(benchmark::State& state) {
  RevealBench bench(Upload::Changed);
  for (auto _ : state) bench.step(state);
}
BENCHMARK(BM_PointMaskUploadChanged);

void BM_PointMaskUploadWhole(benchmark::State& state) {
  RevealBench bench(Upload::Whole);
  for (auto _ : state) bench.step(state);
}
BENCHMARK(BM_PointMaskUploadWhole);

}  // namespace
}  // namespace rr
