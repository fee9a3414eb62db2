// Both enemy kinds: a flyer with hit points that may fire aimed shots inside its firing zone and
// gives score and uncovers the picture where a player's bullet brings it down. The kinds differ
// only in their score for a kill and in whether they log their position.
#pragma once

#include <cstdint>
#include <vector>

#include "game/entities/flyer.h"
#include "platform/draw/sprite.h"

namespace rr {

class ComponentInfo;
class Template;

class Enemy : public Flyer {
 public:
  // The scene settings of both kinds.
  static void describeEnemy(ComponentInfo& info);

  bool V_MOVE = true;
  std::vector<SpriteRef> ANIMATIONS_ENEMY;
  const Template* PREFAB_BULLET_ENEMY = nullptr;
  bool boolIsEnabledAttack = false;
  float floatHP = 0.0f;
  float floatTimeOfBullet = 0.0f;

  void spawnEnemy(float floatX1, float floatX2, float floatY1, float floatY2, float floatSpeedX,
                  float floatSpeedY, float floatEnemyHP, bool boolIsEnabledAttackValue,
                  MainGameScript* scriptMainGame);
  // Starts the shrink-out without reward (the player's body rammed it).
  void enemyDead();

  void onTick() override;
  void onTriggerContact(BoxCollider& other) override;

 protected:
  Enemy(int32_t killScore, bool logsPosition) : killScore_(killScore), logsPosition_(logsPosition) {}

 private:
  void aimInFiringZone(MainGameScript& game);
  void fire(MainGameScript& game);

  int32_t killScore_;
  bool logsPosition_;
};

}  // namespace rr
