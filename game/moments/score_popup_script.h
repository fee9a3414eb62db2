// "+N" where score is won: a label rises and fades where an enemy was shot down, or at the
// cockroach when it took a point or an item.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "game/field/play_field.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class Text;

class ScorePopupScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  Ref<CockroachScript> SCRIPT_COCKROACH;
  std::vector<Ref<Text>> UI_POPUPS;  // labels on the canvas, used in turn
  int32_t LIFE_TICKS = 30;
  float RISE = 1.5f;  // canvas units a tick
  float TOP_Y = 295;  // the highest a label's centre goes: on the field, clear of the HUD above

  void onStart() override;
  void onTick() override;

 private:
  void show(int32_t points, Vec2 at);

  struct Popup {
    int32_t life = 0;
    Vec2 at;
  };
  std::vector<Popup> popups_;
  size_t next_ = 0;
  int32_t lastScore_ = 0;
  bool started_ = false;
  std::unordered_set<uint64_t> dead_;
};

}  // namespace rr
