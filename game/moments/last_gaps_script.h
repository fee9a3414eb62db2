// The last few percent: once less than a twentieth of the goal is left to uncover, the covered
// gaps of the picture glow and pulse, with a rim a little wider than the gaps themselves, so that
// thin slivers can be found.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/field/play_field.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class SpriteRenderer;
class Texture;

class LastGapsScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  Ref<CockroachScript> SCRIPT_COCKROACH;
  Ref<SpriteRenderer> RENDERER_GAPS;  // drawn over the picture, the size of the mask
  float SHARE_LEFT = 0.05f;           // of the goal, below which the gaps are shown
  int32_t REFRESH_TICKS = 8;          // how often the gaps are traced again
  int32_t PULSE_TICKS = 40;           // one pulse

  void onStart() override;
  void onTick() override;

 private:
  void trace(const field::RevealProgress& mask);

  std::shared_ptr<Texture> texture_;
  std::vector<Color> pixels_;
  std::vector<uint8_t> covered_;
  int32_t ticks_ = 0;
};

}  // namespace rr
