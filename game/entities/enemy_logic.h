// What both enemy kinds do, written once for any class with the enemy fields. A kind adds its
// score for a kill (`kKillScore`) and whether it logs its position (`kLogsPosition`).
#pragma once

#include <charconv>
#include <cmath>
#include <string>

#include "game/audio/sound_player_script.h"
#include "game/entities/bullet_script.h"
#include "game/entities/field_motion.h"
#include "game/flow/main_game_script.h"
#include "platform/scene/registry.h"
#include "platform/draw/displays.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"

namespace rr::enemy {

// Shots are 32 x 32 and fly at 1.25 times the enemy's own speed.
inline constexpr float kShotSize = 32.0f;
inline constexpr float kShotSpeedFactor = 1.25f;
// The firing counter starts at 80 and fires on reaching 100: the first shot comes in the 20th
// frame spent in the firing zone, later ones every 100 such frames.
inline constexpr float kFirstShotCounter = 80.0f;
inline constexpr float kShotInterval = 100.0f;

// The shortest text that reads back as the same float.
inline std::string floatText(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <class E>
void describe(ComponentInfo& info) {
  info.field("SPEED_X", &E::SPEED_X)
      .field("SPEED_Y", &E::SPEED_Y)
      .field("FRAME_DELAY", &E::FRAME_DELAY)
      .field("V_MOVE", &E::V_MOVE)
      .field("ANIMATIONS_ENEMY", &E::ANIMATIONS_ENEMY)
      .field("PREFAB_BULLET_ENEMY", &E::PREFAB_BULLET_ENEMY);
}

template <class E>
void spawn(E& e, float x1, float x2, float y1, float y2, float speedX, float speedY, float hp,
           bool attack, MainGameScript* game) {
  e.boolIsActive = true;
  e.boolIsDead = false;
  e.boolIsEnabledAttack = attack;
  e.floatX = x1;
  e.floatY = y1;
  e.floatTargetX = x2;
  e.floatTargetY = y2;
  e.SPEED_X = speedX;
  e.SPEED_Y = speedY;
  e.floatHP = hp;
  e.floatTimeOfBullet = kFirstShotCounter;
  e.SCRIPT_MAIN_GAME = game;
  e.object().setLocalPosition({e.floatX, e.floatY, -1.0f});
  e.V_MOVE = e.floatX == e.floatTargetX;
}

template <class E>
void start(E& e) {
  e.intFrame = 0;
  e.intFrameDelay = 0;
  e.renderAnimation = e.object().template getComponent<SpriteRenderer>();
  e.object().setLocalPosition({e.floatX, e.floatY, -1.0f});
}

template <class E>
void dead(E& e) {
  ShrinkOut::begin(e.object(), e.boolIsDead, e.floatScale, e.floatResize);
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

template <class E>
void tick(E& e) {
  if (fieldFrozen(e.SCRIPT_MAIN_GAME.get())) return;
  SceneObject& self = e.object();
  if (e.boolIsDead) {
    ShrinkOut::step(self, e.floatX, e.floatY, e.floatScale, e.floatResize);
    return;
  }
  if (!e.boolIsActive) return;

  stepToward(e.floatX, e.floatTargetX, e.SPEED_X);
  stepToward(e.floatY, e.floatTargetY, e.SPEED_Y);

  // The firing zone lies between the entry edge of the screen area (top or right) and the
  // player's line; integer halves of the screen size.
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

  self.setLocalPosition({e.floatX, e.floatY, -1.0f});
  self.setLocalScale(facingScale(e.floatX, e.floatTargetX));
  advanceSpriteCycle(e.intFrame, e.intFrameDelay, e.FRAME_DELAY, e.ANIMATIONS_ENEMY,
                     e.renderAnimation);

  if (e.floatX == e.floatTargetX && e.floatY == e.floatTargetY) e.context().world().destroy(&self);
}

// A player's bullet costs one hit point and is used up; the last one kills, with score and the
// picture uncovered where the enemy died. Every bullet taken plays the hit sound.
template <class E>
void contact(E& e, BoxCollider& other) {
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
  if (game.SOUND_PLAYER.get()) game.SOUND_PLAYER->PlaySoundHit();
}

}  // namespace rr::enemy
