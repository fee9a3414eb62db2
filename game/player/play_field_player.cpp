// The player's side of the play field's questions.
#include "game/field/play_field.h"
#include "game/player/cockroach_script.h"

namespace rr {

// Unchecked cast: callers must have asked is() first, which does the run-time type test and
// answers false for null.
CockroachScript* ComponentCast<CockroachScript>::down(Component* c) {
  return static_cast<CockroachScript*>(c);
}
const Component* ComponentCast<CockroachScript>::up(const CockroachScript* t) { return t; }
bool ComponentCast<CockroachScript>::is(const Component* c) {
  return dynamic_cast<const CockroachScript*>(c) != nullptr;
}

namespace field {

Vec2 position(const CockroachScript& player) { return {player.floatX, player.floatY}; }
HitPoints hitPoints(const CockroachScript& player) { return {player.floatHP, player.floatMaxHP}; }
bool hasFullHP(const CockroachScript& player) { return player.isMaxHP(); }
// Can be zero or negative once the grace period is over, so test for above zero.
int32_t graceTicks(const CockroachScript& player) { return player.intDamageTime; }
bool inControl(const CockroachScript& player) { return !player.boolIsInitail; }

// The pixels are passed as a pointer into the player's own vector, not copied, so the result must
// not outlive the player. If buildMask refused the size, that vector is empty.
RevealProgress revealProgress(const CockroachScript& player) {
  return {player.intTarget,   player.intMaxTarget, &player.COLOR_BG_PIXELs, player.BG_PIXELS_W,
          player.BG_PIXELS_H, player.BG_SPRITE_W,  player.BG_SPRITE_H};
}

}  // namespace field
}  // namespace rr
