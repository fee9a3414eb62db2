#include "game/entities/enemy.h"

#include <cmath>
#include <string>

#include "game/audio/sound_player_script.h"
#include "game/entities/bullet_script.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/context.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace rr {

namespace {

// Shots are 32 x 32 and fly at 1.25 times the enemy's own speed.
constexpr float kShotSize = 32.0f;
constexpr float kShotSpeedFactor = 1.25f;
// The firing counter starts at 80 and fires on reaching 100: the first shot comes in the 20th
// frame spent in the firing zone, later ones every 100 such frames.
constexpr float kFirstShotCounter = 80.0f;
constexpr float kShotInterval = 100.0f;

}  // namespace

void Enemy::describeEnemy(ComponentInfo& info) {
  info.field("SPEED_X", &Enemy::SPEED_X)
      .field("SPEED_Y", &Enemy::SPEED_Y)
      .field("FRAME_DELAY", &Enemy::FRAME_DELAY)
      .field("V_MOVE", &Enemy::V_MOVE)
      .field("ANIMATIONS_ENEMY", &Enemy::ANIMATIONS_ENEMY)
      .field("PREFAB_BULLET_ENEMY", &Enemy::PREFAB_BULLET_ENEMY);
}

void Enemy::spawnEnemy(float floatX1, float floatX2, float floatY1, float floatY2,
                       float floatSpeedX, float floatSpeedY, float floatEnemyHP,
                       bool boolIsEnabledAttackValue, MainGameScript* scriptMainGame) {
  spawnFlyer(floatX1, floatX2, floatY1, floatY2, floatSpeedX, floatSpeedY, scriptMainGame);
  boolIsEnabledAttack = boolIsEnabledAttackValue;
  floatHP = floatEnemyHP;
  floatTimeOfBullet = kFirstShotCounter;
  V_MOVE = floatX == floatTargetX;
}

void Enemy::enemyDead() { die(); }

void Enemy::onTick() {
  if (!flyStep()) return;
  aimInFiringZone(*SCRIPT_MAIN_GAME.get());
  flyShow(ANIMATIONS_ENEMY, /*facesWay=*/true);
}

// The firing zone lies between the entry edge of the screen area (top or right) and the player's
// line; integer halves of the screen size. Counted after the move, fired before the enemy is shown
// at its new place.
void Enemy::aimInFiringZone(MainGameScript& game) {
  const field::ScreenSize screen = field::screenSize(game);
  const Vec2 player = field::playerPosition(game);
  float halfH = static_cast<float>(screen.h / 2);
  float halfW = static_cast<float>(screen.w / 2);
  bool inZone = V_MOVE ? (floatY <= halfH && floatY > player.y)
                       : (floatX <= halfW && floatX > player.x);
  if (logsPosition_ && !V_MOVE && floatX <= halfW && floatX <= player.x)
    context().log().write(shortestText(floatX) + " " + shortestText(player.x));
  if (inZone && boolIsEnabledAttack) {
    floatTimeOfBullet += 1.0f;
    if (floatTimeOfBullet >= kShotInterval) {
      floatTimeOfBullet = 0.0f;
      fire(game);
    }
  }
}

// An aimed shot from where the enemy was shown last, towards the player's present position.
void Enemy::fire(MainGameScript& game) {
  if (!PREFAB_BULLET_ENEMY) return;
  float v = V_MOVE ? SPEED_Y : SPEED_X;
  SceneObject& shot = context().world().instantiate(*PREFAB_BULLET_ENEMY);
  auto* bullet = shot.getComponent<BulletScript>();
  if (!bullet) return;
  const field::ScreenSize screen = field::screenSize(game);
  const Vec2 player = field::playerPosition(game);
  Vec3 from = object().localPosition();
  float theta = std::atan2(from.y - player.y, from.x - player.x);
  bullet->spawnBullet(from.x, from.y, kShotSize, kShotSize, kShotSpeedFactor * v * std::cos(theta),
                      kShotSpeedFactor * v * std::sin(theta), screen.w, screen.h, &game);
  shot.setParent(object().parent());
  shot.setLocalScale({1.0f, 1.0f, 1.0f});
  auto* own = object().getComponent<BoxCollider>();
  auto* theirs = shot.getComponent<BoxCollider>();
  if (own && theirs) context().physics().ignore(*own, *theirs);
}

// A player's bullet costs one hit point and is used up; the last one kills, with score and the
// picture uncovered where the enemy died. Every bullet taken plays the hit sound.
void Enemy::onTriggerContact(BoxCollider& other) {
  MainGameScript* game = SCRIPT_MAIN_GAME.get();
  if (field::frozen(game) || !boolIsActive || boolIsDead) return;
  SceneObject& bullet = other.object();
  if (!bullet.compareTag("Bullet_Player")) return;
  other.setEnabled(false);
  context().world().destroy(&bullet);
  floatHP -= 1.0f;
  if (floatHP <= 0.0f) {
    floatHP = 0.0f;
    die();
    field::addScore(*game, killScore_);
    field::pointMask(*game, floatX, floatY);
  }
  if (SoundPlayerScript* sound = field::soundPlayer(*game)) sound->PlaySoundHit();
}

}  // namespace rr
