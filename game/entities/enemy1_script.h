// The first enemy kind (patterns 1 and 2): flies straight from its start to its target, faces its
// way, may fire aimed shots inside its firing zone and is worth 5 points when shot down.
#pragma once

#include <cstdint>

#include "game/entities/enemy.h"

namespace rr {

class Enemy1Script : public Enemy {
 public:
  static void describe(ComponentInfo& info) { describeEnemy(info); }

  static constexpr int32_t kKillScore = 5;

  Enemy1Script() : Enemy(kKillScore, /*logsPosition=*/false) {}
};

}  // namespace rr
