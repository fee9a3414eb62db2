// A block of a block row: a moving wall that faces its way, stops bullets of both sides and
// cannot be shot down; the player's body ends it through enemyDead. It does nothing itself on a
// contact: bullets and the player react to its tag.
#pragma once

#include <vector>

#include "game/entities/flyer.h"
#include "platform/draw/sprite.h"

namespace rr {

class ComponentInfo;

class EnemyBlockScript : public Flyer {
 public:
  static void describe(ComponentInfo& info);

  std::vector<SpriteRef> ANIMATIONS_BLOCK;

  void spawnEnemy(float floatX1, float floatX2, float floatY1, float floatY2, float floatSpeedX,
                  float floatSpeedY, MainGameScript* scriptMainGame);
  // Starts the shrink-out (the player's body touched it).
  void enemyDead();

  void onTick() override;
};

}  // namespace rr
