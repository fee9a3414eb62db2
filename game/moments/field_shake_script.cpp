#include "game/moments/field_shake_script.h"

#include <algorithm>

#include "platform/scene/context.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace rr {

namespace {

// The shake's way, one step a tick: to and fro on both axes, the vertical half as wide.
constexpr Vec2 kWay[4] = {{1.0f, -0.5f}, {-1.0f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}};

}  // namespace

void FieldShakeScript::describe(ComponentInfo& info) {
  info.field("SCRIPT_MAIN_GAME", &FieldShakeScript::SCRIPT_MAIN_GAME)
      .field("SCRIPT_COCKROACH", &FieldShakeScript::SCRIPT_COCKROACH)
      .field("AMPLITUDE", &FieldShakeScript::AMPLITUDE)
      .field("SHAKE_TICKS", &FieldShakeScript::SHAKE_TICKS);
}

void FieldShakeScript::onStart() {
  if (const CockroachScript* roach = SCRIPT_COCKROACH.get()) {
    lastHp_ = field::hitPoints(*roach).now;
    lastGrace_ = field::graceTicks(*roach);
  }
  drawShifted({});
}

void FieldShakeScript::onTick() {
  const MainGameScript* game = SCRIPT_MAIN_GAME.get();
  const CockroachScript* roach = SCRIPT_COCKROACH.get();
  if (!game || !roach || field::paused(*game)) return;
  // A hit costs a point and starts the grace, or takes the last point (an extra life spent refills
  // the points in the same tick).
  const float hp = field::hitPoints(*roach).now;
  const int32_t grace = field::graceTicks(*roach);
  if (hp < lastHp_ || grace > lastGrace_) left_ = SHAKE_TICKS;
  lastHp_ = hp;
  lastGrace_ = grace;
  if (left_ <= 0) {
    drawShifted({});
    return;
  }
  const int32_t step = SHAKE_TICKS - left_;
  const float size = AMPLITUDE * static_cast<float>(left_) / static_cast<float>(std::max(SHAKE_TICKS, 1));
  drawShifted(kWay[step % 4] * size);
  --left_;
}

// Leaving the scene leaves the next one's field where it belongs.
void FieldShakeScript::onDisabled() { drawShifted({}); }

void FieldShakeScript::drawShifted(Vec2 offset) { context().world().setFieldDrawOffset(offset); }

}  // namespace rr
