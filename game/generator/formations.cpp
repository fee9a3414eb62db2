// The formations of the formation slots: enemy lines and queues, block rows and items. Each enters
// by the entry edge of the direction of travel (the right edge, or the top edge), or by the
// mirrored edge, and heads for an exit line one enemy size beyond the opposite edge.
#include <cstdint>
#include <vector>

#include "game/entities/enemy1_script.h"
#include "game/entities/enemy2_script.h"
#include "game/entities/enemy_block_script.h"
#include "game/entities/item_script.h"
#include "game/generator/obstacle_loop_script.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"
#include "platform/services/services.h"

namespace rr {

namespace {

struct Path {
  Vec2 start;
  Vec2 target;
};

// The geometry of the direction of travel: "along" is the axis of travel, "across" the other.
struct Way {
  bool horizontal;
  float entry;        // edge line the formation enters by, one enemy size outside the field
  float exit;         // edge line beyond the opposite edge
  float acrossSize;   // spacing of members standing side by side
  float alongSize;    // spacing of members queuing one behind the other
  int32_t minLane;    // enemy lane range across the way
  int32_t maxLane;

  Vec2 at(float along, float across) const {
    return horizontal ? Vec2{along, across} : Vec2{across, along};
  }
};

Way wayOf(const ObstacleLoopScript& g) {
  if (g.MOVE_HORIZONTAL) {
    float half = static_cast<float>(g.SCREEN_W / 2);
    return {true, g.E_W + half, -half - g.E_W, g.E_H, g.E_W, g.MIN_RANDOM_E_Y, g.MAX_RANDOM_E_Y};
  }
  float halfH = static_cast<float>(g.SCREEN_H / 2);
  return {false, g.E_H + halfH, -halfH - g.E_H, g.E_W, g.E_H, g.MIN_RANDOM_E_X, g.MAX_RANDOM_E_X};
}

// Copies of a template with their behaviours; empty when any copy lacks one (the copies already
// made stay where they were created).
template <class T>
std::vector<T*> makeMembers(World& world, const Template* tmpl, int32_t count) {
  std::vector<T*> members;
  if (!tmpl) return members;
  for (int32_t i = 0; i < count; ++i) {
    T* member = world.instantiate(*tmpl).getComponent<T>();
    if (!member) return {};
    members.push_back(member);
  }
  return members;
}

// The lane formation: members side by side across the way, level with each other. The first
// member's lane is drawn so that the whole line stays inside the range when it is wide enough;
// otherwise the line starts at the range's minimum and reaches beyond it.
std::vector<Path> laneFormation(Services& services, const Way& way, int32_t count, bool opposite) {
  float bound = static_cast<float>(way.maxLane) - way.acrossSize * static_cast<float>(count - 1);
  // Truncated towards zero; a bound beyond the int range (a bound near the int limits, or huge
  // sizes) saturates instead of leaving the conversion undefined.
  int32_t upper = INT32_MIN;
  if (bound >= 2147483648.0f)
    upper = INT32_MAX;
  else if (bound > -2147483648.0f)
    upper = static_cast<int32_t>(bound);
  if (upper < way.minLane) upper = way.minLane;
  float lane = static_cast<float>(services.randomRange(way.minLane, upper));
  float entry = opposite ? way.exit : way.entry;
  float exit = opposite ? way.entry : way.exit;
  std::vector<Path> paths;
  for (int32_t i = 0; i < count; ++i) {
    float across = lane + way.acrossSize * static_cast<float>(i);
    paths.push_back({way.at(entry, across), way.at(exit, across)});
  }
  return paths;
}

// The aimed formation: a queue on the player's present lane, held inside the lane range (both
// bounds allowed), stretching away from the field behind its first member.
std::vector<Path> aimedFormation(const Way& way, const CockroachScript* player, int32_t count,
                                 bool opposite) {
  float lane = 0.0f;
  float entry = 0.0f;
  float exit = 0.0f;
  if (player) {
    Vec2 at = field::position(*player);
    float across = way.horizontal ? at.y : at.x;
    float lo = static_cast<float>(way.minLane);
    float hi = static_cast<float>(way.maxLane);
    lane = across < lo ? lo : (across > hi ? hi : across);
    entry = opposite ? way.exit : way.entry;
    exit = opposite ? way.entry : way.exit;
  }
  float behind = opposite ? -way.alongSize : way.alongSize;
  std::vector<Path> paths;
  for (int32_t i = 0; i < count; ++i)
    paths.push_back({way.at(entry + behind * static_cast<float>(i), lane), way.at(exit, lane)});
  return paths;
}

// Spawns member i on path i, in order.
template <class T, class Spawn>
void spawnEach(const std::vector<T*>& members, const std::vector<Path>& paths, Spawn spawn) {
  for (size_t i = 0; i < members.size(); ++i) spawn(*members[i], paths[i], static_cast<int32_t>(i));
}

}  // namespace

void ObstacleLoopScript::randomEnemyPattern1WithNumber(int32_t intEnemyNumber, float floatHP,
                                                       float floatExtraSpeed,
                                                       bool boolIsOpposite) {
  auto members = makeMembers<Enemy1Script>(context().world(), PREFAB_ENEMY1, intEnemyNumber);
  if (members.empty()) return;
  Services& services = context().services();
  auto paths = laneFormation(services, wayOf(*this), intEnemyNumber, boolIsOpposite);
  int32_t attacker = services.randomRange(0, intEnemyNumber);
  spawnEach(members, paths, [&](Enemy1Script& e, const Path& p, int32_t i) {
    e.spawnEnemy(p.start.x, p.target.x, p.start.y, p.target.y, floatSpeedX * floatExtraSpeed,
                 floatSpeedY * floatExtraSpeed, floatHP, i == attacker, SCRIPT_MAIN_GAME.get());
    adopt(e.object());
  });
}

void ObstacleLoopScript::randomEnemyPattern2WithNumber(int32_t intEnemyNumber, float floatHP,
                                                       float floatExtraSpeed,
                                                       bool boolIsOpposite) {
  auto members = makeMembers<Enemy1Script>(context().world(), PREFAB_ENEMY1, intEnemyNumber);
  if (members.empty()) return;
  auto paths = aimedFormation(wayOf(*this), SCRIPT_COCKROACH.get(), intEnemyNumber, boolIsOpposite);
  int32_t attacker = context().services().randomRange(0, intEnemyNumber);
  spawnEach(members, paths, [&](Enemy1Script& e, const Path& p, int32_t i) {
    e.spawnEnemy(p.start.x, p.target.x, p.start.y, p.target.y, floatSpeedX * floatExtraSpeed,
                 floatSpeedY * floatExtraSpeed, floatHP, i == attacker, SCRIPT_MAIN_GAME.get());
    adopt(e.object());
  });
}

// Every member of pattern 3 may fire.
void ObstacleLoopScript::randomEnemyPattern3WithNumber(int32_t intEnemyNumber, float floatHP,
                                                       float floatExtraSpeed,
                                                       bool boolIsOpposite) {
  auto members = makeMembers<Enemy2Script>(context().world(), PREFAB_ENEMY2, intEnemyNumber);
  if (members.empty()) return;
  auto paths = laneFormation(context().services(), wayOf(*this), intEnemyNumber, boolIsOpposite);
  spawnEach(members, paths, [&](Enemy2Script& e, const Path& p, int32_t) {
    e.spawnEnemy(p.start.x, p.target.x, p.start.y, p.target.y, floatSpeedX * floatExtraSpeed,
                 floatSpeedY * floatExtraSpeed, floatHP, true, SCRIPT_MAIN_GAME.get());
    adopt(e.object());
  });
}

// Block rows travel at the level speeds, whatever the speed factor of the enemies.
void ObstacleLoopScript::randomEnemyBlockWithNumber(int32_t intEnemyNumber, bool boolIsOpposite) {
  auto members =
      makeMembers<EnemyBlockScript>(context().world(), PREFAB_ENEMY_BLOCK, intEnemyNumber);
  if (members.empty()) return;
  auto paths = laneFormation(context().services(), wayOf(*this), intEnemyNumber, boolIsOpposite);
  spawnEach(members, paths, [&](EnemyBlockScript& b, const Path& p, int32_t) {
    b.spawnEnemy(p.start.x, p.target.x, p.start.y, p.target.y, floatSpeedX, floatSpeedY,
                 SCRIPT_MAIN_GAME.get());
    adopt(b.object());
  });
}

// Items always enter by the entry edge of the direction of travel, at the level speeds.
void ObstacleLoopScript::randomItemWithNumber(int32_t intEnemyNumber) {
  auto members = makeMembers<ItemScript>(context().world(), PREFAB_ITEM, intEnemyNumber);
  if (members.empty()) return;
  auto paths = laneFormation(context().services(), wayOf(*this), intEnemyNumber, false);
  spawnEach(members, paths, [&](ItemScript& item, const Path& p, int32_t) {
    item.spawnItem(p.start.x, p.target.x, p.start.y, p.target.y, floatSpeedX, floatSpeedY,
                   SCRIPT_MAIN_GAME.get());
    adopt(item.object());
  });
}

}  // namespace rr
