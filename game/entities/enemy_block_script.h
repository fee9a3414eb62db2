// A block of a block row: a moving wall that faces its way, stops bullets of both sides and
// cannot be shot down; the player's body ends it through enemyDead.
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

class EnemyBlockScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- fields, in declared order ----
  float SPEED_X = 5.0f;
  float SPEED_Y = 5.0f;
  int32_t FRAME_DELAY = 10;
  std::vector<SpriteRef> ANIMATIONS_BLOCK;
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  bool boolIsActive = false;
  bool boolIsDead = false;
  float floatX = 0.0f;
  float floatY = 0.0f;
  float floatTargetX = 0.0f;
  float floatTargetY = 0.0f;
  float floatScale = 0.0f;
  float floatResize = 0.0f;
  int32_t intFrame = 0;
  int32_t intFrameDelay = 0;
  SpriteRenderer* renderAnimation = nullptr;

  void spawnEnemy(float floatX1, float floatX2, float floatY1, float floatY2, float floatSpeedX,
                  float floatSpeedY, MainGameScript* scriptMainGame);
  // Starts the shrink-out (the player's body touched it).
  void enemyDead();

  void onStart() override;
  void onTick() override;
  // Blocks do nothing themselves on contact; bullets and the player react to their tag.
  void onTriggerContact(BoxCollider& other) override;
};

}  // namespace rr
