// The second enemy kind (pattern 3): the first kind's flight, firing and shrink-out, worth 10
// points when shot down, and logging its x beside the player's while it has drawn level with or
// passed the player in horizontal travel.
#pragma once

#include <cstdint>

#include "game/entities/enemy.h"

namespace rr {

class Enemy2Script : public Enemy {
 public:
  static void describe(ComponentInfo& info) { describeEnemy(info); }

  static constexpr int32_t kKillScore = 10;

  Enemy2Script() : Enemy(kKillScore, /*logsPosition=*/true) {}
};

}  // namespace rr
