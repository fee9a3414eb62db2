// What the moments read of an enemy of either kind: its hit points, whether it is dying, where
// it is, and its own picture display.
#pragma once

#include <optional>

#include "game/entities/enemy1_script.h"
#include "game/entities/enemy2_script.h"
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
  auto make = [&](auto* e) {
    return EnemyView{e->floatHP, e->boolIsDead, {e->floatX, e->floatY},
                     o.getComponent<SpriteRenderer>()};
  };
  if (auto* e = o.getComponent<Enemy1Script>()) return make(e);
  if (auto* e = o.getComponent<Enemy2Script>()) return make(e);
  return std::nullopt;
}

}  // namespace rr
