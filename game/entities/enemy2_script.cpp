/*
 * Binds the second enemy class to the same flyer templates as the first, so a change in those
 * templates reaches both kinds.
 */
#include "game/entities/enemy2_script.h"

#include "game/entities/flyer_logic.h"
#include "platform/scene/registry.h"

namespace rr {

void Enemy2Script::describe(ComponentInfo& info) { flyer::describeEnemy<Enemy2Script>(info); }

// Seven floats stand side by side here, so swapped arguments still compile; the order must match
// the call below and the callers.
void Enemy2Script::spawnEnemy(float floatX1, float floatX2, float floatY1, float floatY2,
                              float floatSpeedX, float floatSpeedY, float floatEnemyHP,
                              bool boolIsEnabledAttackValue, MainGameScript* scriptMainGame) {
  flyer::spawnEnemy(*this, floatX1, floatX2, floatY1, floatY2, floatSpeedX, floatSpeedY,
                    floatEnemyHP, boolIsEnabledAttackValue, scriptMainGame);
}

void Enemy2Script::enemyDead() { flyer::dead(*this); }
void Enemy2Script::onStart() { flyer::start(*this); }
void Enemy2Script::onTick() { flyer::tickEnemy(*this); }
void Enemy2Script::onTriggerContact(BoxCollider& other) { flyer::enemyContact(*this, other); }

}  // namespace rr
