// The busy play screen that the drawing benchmarks draw: the first play scene with half of its
// picture uncovered, its labels and buttons, and 50 more sprites on the field (turned and mirrored
// as enemies are).
#pragma once

#include <benchmark/benchmark.h>

#include <climits>
#include <optional>
#include <string>

#include "game/player/cockroach_script.h"
#include "platform/draw/displays.h"
#include "platform/draw/draw_list.h"
#include "platform/platform.h"
#include "platform/render/scene_renderer.h"
#include "tests/support/test_game.h"

namespace rr::bench {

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
  test::TestGame& game() { return *game_; }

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

}  // namespace rr::bench
