/*
 * Gives a block the flight shared by all flyers and adds its own sprites: spawnEnemy sets the
 * course, onTick moves and shows the block, and enemyDead starts the shrink-out that later ticks
 * carry on.
 */
#include "game/entities/enemy_block_script.h"

#include "platform/scene/registry.h"

namespace rr {

void EnemyBlockScript::describe(ComponentInfo& info) {
  info.field("SPEED_X", &EnemyBlockScript::SPEED_X)
      .field("SPEED_Y", &EnemyBlockScript::SPEED_Y)
      .field("FRAME_DELAY", &EnemyBlockScript::FRAME_DELAY)
      .field("ANIMATIONS_BLOCK", &EnemyBlockScript::ANIMATIONS_BLOCK);
}

void EnemyBlockScript::spawnEnemy(float floatX1, float floatX2, float floatY1, float floatY2,
                                  float floatSpeedX, float floatSpeedY,
                                  MainGameScript* scriptMainGame) {
  spawnFlyer(floatX1, floatX2, floatY1, floatY2, floatSpeedX, floatSpeedY, scriptMainGame);
}

void EnemyBlockScript::enemyDead() { die(); }

void EnemyBlockScript::onTick() {
  // Showing a dying block would overwrite the shrinking scale that flyStep has just set.
  if (flyStep()) flyShow(ANIMATIONS_BLOCK, /*facesWay=*/true);
}

}  // namespace rr
