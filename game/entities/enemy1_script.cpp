#include "game/entities/enemy1_script.h"

#include "platform/scene/registry.h"

#include "game/entities/enemy_logic.h"

namespace rr {

void Enemy1Script::describe(ComponentInfo& info) { enemy::describe<Enemy1Script>(info); }

void Enemy1Script::spawnEnemy(float floatX1, float floatX2, float floatY1, float floatY2,
                              float floatSpeedX, float floatSpeedY, float floatEnemyHP,
                              bool boolIsEnabledAttackValue, MainGameScript* scriptMainGame) {
  enemy::spawn(*this, floatX1, floatX2, floatY1, floatY2, floatSpeedX, floatSpeedY, floatEnemyHP,
               boolIsEnabledAttackValue, scriptMainGame);
}

void Enemy1Script::enemyDead() { enemy::dead(*this); }
void Enemy1Script::onStart() { enemy::start(*this); }
void Enemy1Script::onTick() { enemy::tick(*this); }
void Enemy1Script::onTriggerContact(BoxCollider& other) { enemy::contact(*this, other); }

}  // namespace rr
