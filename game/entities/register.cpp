/*
 * Enters the field's entity classes in the given registry, each under a text name equal to its
 * class name. The names are plain string literals, so renaming a class does not change the name it
 * is registered under.
 */
#include "game/entities/bullet_script.h"
#include "game/entities/character_script.h"
#include "game/entities/enemy1_script.h"
#include "game/entities/enemy2_script.h"
#include "game/entities/enemy_block_script.h"
#include "game/entities/item_script.h"
#include "game/entities/obstacle_script.h"
#include "game/entities/point_script.h"
#include "platform/scene/registry.h"

namespace rr {

void registerEntities(Registry& registry) {
  registry.add<ObstacleScript>("ObstacleScript");
  registry.add<PointScript>("PointScript");
  registry.add<Enemy1Script>("Enemy1Script");
  registry.add<Enemy2Script>("Enemy2Script");
  registry.add<BulletScript>("BulletScript");
  registry.add<EnemyBlockScript>("EnemyBlockScript");
  registry.add<ItemScript>("ItemScript");
  registry.add<CharacterScript>("CharacterScript");
}

}  // namespace rr
