// What enemy blocks and items share: a straight flight from start to target with a sprite cycle,
// removal on arrival and the shrink-out after their death operation. Written once for any class
// with their fields; `facesWay` says whether the object is mirrored while travelling towards +x.
#pragma once

#include <vector>

#include "game/entities/field_motion.h"
#include "game/flow/main_game_script.h"
#include "platform/draw/displays.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"

namespace rr::flyer {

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

template <class F>
void tick(F& f, const std::vector<SpriteRef>& sprites, bool facesWay) {
  if (fieldFrozen(f.SCRIPT_MAIN_GAME.get())) return;
  SceneObject& self = f.object();
  if (f.boolIsDead) {
    ShrinkOut::step(self, f.floatX, f.floatY, f.floatScale, f.floatResize);
    return;
  }
  if (!f.boolIsActive) return;

  stepToward(f.floatX, f.floatTargetX, f.SPEED_X);
  stepToward(f.floatY, f.floatTargetY, f.SPEED_Y);

  self.setLocalPosition({f.floatX, f.floatY, -1.0f});
  if (facesWay) self.setLocalScale(facingScale(f.floatX, f.floatTargetX));
  advanceSpriteCycle(f.intFrame, f.intFrameDelay, f.FRAME_DELAY, sprites, f.renderAnimation);

  if (f.floatX == f.floatTargetX && f.floatY == f.floatTargetY) f.context().world().destroy(&self);
}

}  // namespace rr::flyer
