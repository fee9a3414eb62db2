/*
 * Holds one enemy's state and forwards its calls to the flyer templates, which receive the object
 * itself and so work on its public fields.
 */
#include "game/entities/enemy1_script.h"

#include "game/entities/flyer_logic.h"
#include "platform/scene/registry.h"

namespace rr {

// The type is named explicitly because the info argument does not tell the template which class to
// describe.
void Enemy1Script::describe(ComponentInfo& info) { flyer::describeEnemy<Enemy1Script>(info); }

// Both x values come before both y values.
void Enemy1Script::spawnEnemy(float floatX1, float floatX2, float floatY1, float floatY2,
                              float floatSpeedX, float floatSpeedY, float floatEnemyHP,
                              bool boolIsEnabledAttackValue, MainGameScript* scriptMainGame) {
  flyer::spawnEnemy(*this, floatX1, floatX2, floatY1, floatY2, floatSpeedX, floatSpeedY,
                    floatEnemyHP, boolIsEnabledAttackValue, scriptMainGame);
}

void Enemy1Script::enemyDead() { flyer::dead(*this); }
void Enemy1Script::onStart() { flyer::start(*this); }
void Enemy1Script::onTick() { flyer::tickEnemy(*this); }
void Enemy1Script::onTriggerContact(BoxCollider& other) { flyer::enemyContact(*this, other); }

}  // namespace rr
