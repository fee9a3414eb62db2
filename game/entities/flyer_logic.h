// What the flyers share, the enemies of both kinds, enemy blocks and items: a straight flight from
// start to target with a sprite cycle, removal on arrival and the shrink-out after their death
// operation. Enemies add hit points, aimed shots inside their firing zone and score for a kill.
// Written once for any class with the fields; an enemy kind adds its score for a kill
// (`kKillScore`) and whether it logs its position (`kLogsPosition`).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "game/audio/sound_player_script.h"
#include "game/entities/bullet_script.h"
#include "game/entities/field_motion.h"
#include "game/flow/main_game_script.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/draw/displays.h"
#include "platform/physics/physics.h"
#include "platform/scene/context.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace rr::flyer {

// ---- every flyer ----

template <class F>
void spawn(F& f, float x1, float x2, float y1, float y2, float speedX, float speedY,
           MainGameScript* game) {
  f.SCRIPT_MAIN_GAME = game;
  f.floatX = x1;
  f.floatY = y1;
  f.floatTargetX = x2;
  f.floatTargetY = y2;
  f.SPEED_X = speedX;
  f.SPEED_Y = speedY;
  f.boolIsActive = true;
  f.boolIsDead = false;
  f.object().setLocalPosition({f.floatX, f.floatY, -1.0f});
}

template <class F>
void start(F& f) {
  f.intFrame = 0;
  f.intFrameDelay = 0;
  f.renderAnimation = f.object().template getComponent<SpriteRenderer>();
  f.object().setLocalPosition({f.floatX, f.floatY, -1.0f});
}

template <class F>
void dead(F& f) {
  ShrinkOut::begin(f.object(), f.boolIsDead, f.floatScale, f.floatResize);
}

// One frame of the flight. `facesWay` says whether the flyer is mirrored while travelling towards
// +x; `afterStep` runs once it has moved, before it is shown at its new place.
template <class F, class AfterStep>
void tick(F& f, const std::vector<SpriteRef>& sprites, bool facesWay, AfterStep afterStep) {
  if (fieldFrozen(f.SCRIPT_MAIN_GAME.get())) return;
  SceneObject& self = f.object();
  if (f.boolIsDead) {
    ShrinkOut::step(self, f.floatX, f.floatY, f.floatScale, f.floatResize);
    return;
  }
  if (!f.boolIsActive) return;

  stepToward(f.floatX, f.floatTargetX, f.SPEED_X);
  stepToward(f.floatY, f.floatTargetY, f.SPEED_Y);
  afterStep();

  self.setLocalPosition({f.floatX, f.floatY, -1.0f});
  if (facesWay) self.setLocalScale(facingScale(f.floatX, f.floatTargetX));
  advanceSpriteCycle(f.intFrame, f.intFrameDelay, f.FRAME_DELAY, sprites, f.renderAnimation);

  if (f.floatX == f.floatTargetX && f.floatY == f.floatTargetY) f.context().world().destroy(&self);
}

template <class F>
void tick(F& f, const std::vector<SpriteRef>& sprites, bool facesWay) {
  tick(f, sprites, facesWay, [] {});
}

// ---- enemies ----

// Shots are 32 x 32 and fly at 1.25 times the enemy's own speed.
inline constexpr float kShotSize = 32.0f;
inline constexpr float kShotSpeedFactor = 1.25f;
// The firing counter starts at 80 and fires on reaching 100: the first shot comes in the 20th
// frame spent in the firing zone, later ones every 100 such frames.
inline constexpr float kFirstShotCounter = 80.0f;
inline constexpr float kShotInterval = 100.0f;

// The shortest text that reads back as the same float.
inline std::string floatText(float v) { return shortestText(v); }

template <class E>
void describeEnemy(ComponentInfo& info) {
  info.field("SPEED_X", &E::SPEED_X)
      .field("SPEED_Y", &E::SPEED_Y)
      .field("FRAME_DELAY", &E::FRAME_DELAY)
      .field("V_MOVE", &E::V_MOVE)
      .field("ANIMATIONS_ENEMY", &E::ANIMATIONS_ENEMY)
      .field("PREFAB_BULLET_ENEMY", &E::PREFAB_BULLET_ENEMY);
}

template <class E>
void spawnEnemy(E& e, float x1, float x2, float y1, float y2, float speedX, float speedY, float hp,
                bool attack, MainGameScript* game) {
  spawn(e, x1, x2, y1, y2, speedX, speedY, game);
  e.boolIsEnabledAttack = attack;
  e.floatHP = hp;
  e.floatTimeOfBullet = kFirstShotCounter;
  e.V_MOVE = e.floatX == e.floatTargetX;
}

// An aimed shot from where the enemy was shown last, towards the player's present position.
template <class E>
void fire(E& e) {
  MainGameScript& game = *e.SCRIPT_MAIN_GAME.get();
  if (!e.PREFAB_BULLET_ENEMY) return;
  float v = e.V_MOVE ? e.SPEED_Y : e.SPEED_X;
  World& world = e.context().world();
  SceneObject& shot = world.instantiate(*e.PREFAB_BULLET_ENEMY);
  auto* bullet = shot.getComponent<BulletScript>();
  if (!bullet) return;
  Vec3 from = e.object().localPosition();
  float theta = std::atan2(from.y - game.PLAYER_Y, from.x - game.PLAYER_X);
  bullet->spawnBullet(from.x, from.y, kShotSize, kShotSize, kShotSpeedFactor * v * std::cos(theta),
                      kShotSpeedFactor * v * std::sin(theta), game.SCREEN_W, game.SCREEN_H, &game);
  shot.setParent(e.object().parent());
  shot.setLocalScale({1.0f, 1.0f, 1.0f});
  auto* own = e.object().template getComponent<BoxCollider>();
  auto* theirs = shot.getComponent<BoxCollider>();
  if (own && theirs) e.context().physics().ignore(*own, *theirs);
}

// The firing zone lies between the entry edge of the screen area (top or right) and the player's
// line; integer halves of the screen size. Counted after the move, fired before the enemy is shown
// at its new place.
template <class E>
void aimInFiringZone(E& e) {
  const MainGameScript& game = *e.SCRIPT_MAIN_GAME.get();
  float halfH = static_cast<float>(game.SCREEN_H / 2);
  float halfW = static_cast<float>(game.SCREEN_W / 2);
  bool inZone = e.V_MOVE ? (e.floatY <= halfH && e.floatY > game.PLAYER_Y)
                         : (e.floatX <= halfW && e.floatX > game.PLAYER_X);
  if constexpr (E::kLogsPosition) {
    if (!e.V_MOVE && e.floatX <= halfW && e.floatX <= game.PLAYER_X)
      e.context().log().write(floatText(e.floatX) + " " + floatText(game.PLAYER_X));
  }
  if (inZone && e.boolIsEnabledAttack) {
    e.floatTimeOfBullet += 1.0f;
    if (e.floatTimeOfBullet >= kShotInterval) {
      e.floatTimeOfBullet = 0.0f;
      fire(e);
    }
  }
}

template <class E>
void tickEnemy(E& e) {
  tick(e, e.ANIMATIONS_ENEMY, /*facesWay=*/true, [&e] { aimInFiringZone(e); });
}

// A player's bullet costs one hit point and is used up; the last one kills, with score and the
// picture uncovered where the enemy died. Every bullet taken plays the hit sound.
template <class E>
void enemyContact(E& e, BoxCollider& other) {
  if (fieldFrozen(e.SCRIPT_MAIN_GAME.get()) || !e.boolIsActive || e.boolIsDead) return;
  SceneObject& bullet = other.object();
  if (!bullet.compareTag("Bullet_Player")) return;
  other.setEnabled(false);
  e.context().world().destroy(&bullet);
  MainGameScript& game = *e.SCRIPT_MAIN_GAME.get();
  e.floatHP -= 1.0f;
  if (e.floatHP <= 0.0f) {
    e.floatHP = 0.0f;
    dead(e);
    game.addScore(E::kKillScore);
    game.PointMask(e.floatX, e.floatY);
  }
  if (game.SOUND_PLAYER) game.SOUND_PLAYER->PlaySoundHit();
}

}  // namespace rr::flyer
