// A shake of the field on a hit: for a few ticks the field (not the HUD) is drawn shifted by a
// small offset that dies away. Only the drawing moves: no object's position changes, so contacts,
// dumps and replays are as they would be without it. It waits while the game is paused.
#pragma once

#include <cstdint>

#include "game/field/play_field.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;

class FieldShakeScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  Ref<CockroachScript> SCRIPT_COCKROACH;
  float AMPLITUDE = 6;      // field units at the first tick of a shake
  int32_t SHAKE_TICKS = 8;  // 0.2 s

  void onStart() override;
  void onTick() override;
  void onDisabled() override;

 private:
  void drawShifted(Vec2 offset);

  float lastHp_ = 0;
  int32_t lastGrace_ = 0;
  int32_t left_ = 0;  // ticks of the shake still to show
};

}  // namespace rr
