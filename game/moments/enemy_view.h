// What the moments read of an enemy of either kind: its hit points, whether it is dying, where
// it is, and its own picture display.
#pragma once

#include <optional>

#include "game/entities/enemy.h"
#include "platform/core/math.h"
#include "platform/draw/displays.h"

namespace rr {

struct EnemyView {
  float hp = 0;
  bool dead = false;
  Vec2 position;
  SpriteRenderer* display = nullptr;
};

inline std::optional<EnemyView> viewEnemy(SceneObject& o) {
  const Enemy* e = o.getComponent<Enemy>();
  if (!e) return std::nullopt;
  return EnemyView{e->floatHP, e->boolIsDead, {e->floatX, e->floatY},
                   o.getComponent<SpriteRenderer>()};
}

}  // namespace rr
