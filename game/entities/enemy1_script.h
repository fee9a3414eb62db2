// The first enemy kind (patterns 1 and 2): flies straight from its start to its target, faces its
// way, may fire aimed shots inside its firing zone and is worth 5 points when shot down.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/sprite.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class MainGameScript;
class SpriteRenderer;
class Template;

class Enemy1Script : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  static constexpr int32_t kKillScore = 5;
  static constexpr bool kLogsPosition = false;

  // ---- fields, in declared order ----
  float SPEED_X = 5.0f;
  float SPEED_Y = 5.0f;
  int32_t FRAME_DELAY = 10;
  bool V_MOVE = true;
  std::vector<SpriteRef> ANIMATIONS_ENEMY;
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  const Template* PREFAB_BULLET_ENEMY = nullptr;
  bool boolIsActive = false;
  bool boolIsDead = false;
  bool boolIsEnabledAttack = false;
  float floatX = 0.0f;
  float floatY = 0.0f;
  float floatTargetX = 0.0f;
  float floatTargetY = 0.0f;
  float floatHP = 0.0f;
  float floatTimeOfBullet = 0.0f;
  float floatScale = 0.0f;
  float floatResize = 0.0f;
  int32_t intFrame = 0;
  int32_t intFrameDelay = 0;
  SpriteRenderer* renderAnimation = nullptr;

  void spawnEnemy(float floatX1, float floatX2, float floatY1, float floatY2, float floatSpeedX,
                  float floatSpeedY, float floatEnemyHP, bool boolIsEnabledAttackValue,
                  MainGameScript* scriptMainGame);
  // Starts the shrink-out without reward (the player's body rammed it).
  void enemyDead();

  void onStart() override;
  void onTick() override;
  void onTriggerContact(BoxCollider& other) override;
};

}  // namespace rr
