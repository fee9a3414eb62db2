#include "game/generator/obstacle_loop_script.h"

#include <array>
#include <cmath>
#include <string>

#include "game/entities/obstacle_script.h"
#include "game/entities/point_script.h"
#include "platform/scene/registry.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"

namespace rr {

namespace {

constexpr int32_t kFormationSlots = 10;
constexpr int32_t kObstacleSlots = 5;
constexpr int32_t kBlockRowsPerPhase = 2;
constexpr int32_t kItemsPerPhase = 2;
constexpr float kSpeedPerLevel = 0.5f;
constexpr float kExtraSpeedPerLevel = 0.05f;
// Block rows and items hold the next formation slot back by half a slot more.
constexpr float kLongSlotFactor = 1.5f;
constexpr int32_t kBlocksPerRow = 3;
constexpr int32_t kItemsPerSlot = 1;

enum class Pattern { One, Two, Three };

struct Formation {
  Pattern pattern;
  int32_t members;
  float hp;
};

// One row of the formation table: the speed factor at level 0 and what each kind of draw sends
// (kinds 2 and 3 send a block row or an item first while they are allowed).
struct FormationRow {
  float baseFactor;
  std::array<Formation, 4> byKind;
};

constexpr std::array<FormationRow, 6> kFormationTable{{
    {1.0f, {{{Pattern::One, 3, 1}, {Pattern::Two, 3, 1}, {Pattern::Two, 3, 1}, {Pattern::Two, 3, 1}}}},
    {1.25f, {{{Pattern::One, 3, 1}, {Pattern::Two, 3, 1}, {Pattern::Two, 3, 1}, {Pattern::Two, 3, 1}}}},
    {1.5f, {{{Pattern::One, 3, 1}, {Pattern::Two, 3, 1}, {Pattern::Two, 3, 1}, {Pattern::Three, 3, 1}}}},
    {1.5f, {{{Pattern::One, 4, 1}, {Pattern::Two, 4, 1}, {Pattern::Three, 3, 1}, {Pattern::Three, 3, 1}}}},
    {1.75f, {{{Pattern::One, 4, 1}, {Pattern::Two, 4, 1}, {Pattern::Three, 3, 2}, {Pattern::Three, 3, 2}}}},
    {2.0f, {{{Pattern::One, 4, 1}, {Pattern::Two, 4, 1}, {Pattern::Three, 3, 2}, {Pattern::Three, 3, 2}}}},
}};

constexpr int kKindBlocks = 2;
constexpr int kKindItem = 3;

}  // namespace

namespace {
// A scene whose obstacle lane range cannot satisfy the lane rule would hang the generator in its
// redraw: it is refused when the file is compiled. Only the range across the direction of travel
// is drawn from; the other may stay unset.
void checkObstacleLaneRange(const SettingsView& settings, CompileContext& cc) {
  const ObstacleLoopScript defaults;
  bool horizontal = settings.boolOr("MOVE_HORIZONTAL", defaults.MOVE_HORIZONTAL);
  const char* minName = horizontal ? "MIN_RANDOM_O_Y" : "MIN_RANDOM_O_X";
  const char* maxName = horizontal ? "MAX_RANDOM_O_Y" : "MAX_RANDOM_O_X";
  int32_t lo = settings.intOr(minName, 0);
  int32_t hi = settings.intOr(maxName, 0);
  if (ObstacleLoopScript::laneRangeAdmitsLaneRule(lo, hi)) return;
  cc.field = maxName;
  cc.fail(std::string("the obstacle lane range [") + minName + ", " + maxName + ") = [" +
          std::to_string(lo) + ", " + std::to_string(hi) +
          ") is too narrow for the lane rule: it must be at least " +
          std::to_string(2 * ObstacleLoopScript::kMinLaneGap) +
          " wide so that every lane has another one " +
          std::to_string(ObstacleLoopScript::kMinLaneGap) + " to " +
          std::to_string(ObstacleLoopScript::kMaxLaneGap) + " away");
}

// The formation counter is set to one and a half timers after a block row or an item and counted
// down from there; a timer so large either way that this does not fit an int would overflow it.
void checkSpawnTime(const SettingsView& settings, CompileContext& cc) {
  const ObstacleLoopScript defaults;
  int32_t time = settings.intOr("ENEMY_SPAWN_TIME", defaults.ENEMY_SPAWN_TIME);
  float longSlot = kLongSlotFactor * static_cast<float>(time);
  if (longSlot > -2147483648.0f && longSlot < 2147483648.0f) return;
  cc.field = "ENEMY_SPAWN_TIME";
  cc.fail("ENEMY_SPAWN_TIME = " + std::to_string(time) +
          " is out of range: one and a half times it must fit a 32-bit integer");
}

// A grace below zero would mean nothing; it is refused rather than read as none.
void checkFirstFormationDelay(const SettingsView& settings, CompileContext& cc) {
  int32_t delay = settings.intOr("FIRST_FORMATION_DELAY", 0);
  if (delay >= 0) return;
  cc.field = "FIRST_FORMATION_DELAY";
  cc.fail("FIRST_FORMATION_DELAY = " + std::to_string(delay) + " cannot be below 0");
}

void checkSettings(const SettingsView& settings, CompileContext& cc) {
  checkObstacleLaneRange(settings, cc);
  checkSpawnTime(settings, cc);
  checkFirstFormationDelay(settings, cc);
}
}  // namespace

void ObstacleLoopScript::describe(ComponentInfo& info) {
  using S = ObstacleLoopScript;
  info.field("O_W", &S::O_W)
      .field("O_H", &S::O_H)
      .field("E_W", &S::E_W)
      .field("E_H", &S::E_H)
      .field("PREFAB_OBSTACLE", &S::PREFAB_OBSTACLE)
      .field("PREFAB_ENEMY1", &S::PREFAB_ENEMY1)
      .field("PREFAB_ENEMY2", &S::PREFAB_ENEMY2)
      .field("PREFAB_ENEMY_BLOCK", &S::PREFAB_ENEMY_BLOCK)
      .field("PREFAB_ITEM", &S::PREFAB_ITEM)
      .field("PREFAB_POINT", &S::PREFAB_POINT)
      .field("SCREEN_W", &S::SCREEN_W)
      .field("SCREEN_H", &S::SCREEN_H)
      .field("MIN_RANDOM_O_X", &S::MIN_RANDOM_O_X)
      .field("MAX_RANDOM_O_X", &S::MAX_RANDOM_O_X)
      .field("MIN_RANDOM_O_Y", &S::MIN_RANDOM_O_Y)
      .field("MAX_RANDOM_O_Y", &S::MAX_RANDOM_O_Y)
      .field("MIN_RANDOM_E_X", &S::MIN_RANDOM_E_X)
      .field("MAX_RANDOM_E_X", &S::MAX_RANDOM_E_X)
      .field("MIN_RANDOM_E_Y", &S::MIN_RANDOM_E_Y)
      .field("MAX_RANDOM_E_Y", &S::MAX_RANDOM_E_Y)
      .field("SPEED_X", &S::SPEED_X)
      .field("SPEED_Y", &S::SPEED_Y)
      .field("ENEMY_SPAWN_TIME", &S::ENEMY_SPAWN_TIME)
      .field("SCRIPT_COCKROACH", &S::SCRIPT_COCKROACH)
      .field("SCRIPT_MAIN_GAME", &S::SCRIPT_MAIN_GAME)
      .field("MOVE_HORIZONTAL", &S::MOVE_HORIZONTAL)
      .field("OBSTACLE_REPEAT", &S::OBSTACLE_REPEAT)
      .field("OBSTACLE_REPEAT_SPEED", &S::OBSTACLE_REPEAT_SPEED)
      .field("PATTERN_TYPE", &S::PATTERN_TYPE)
      .field("FIRST_FORMATION_DELAY", &S::FIRST_FORMATION_DELAY)
      .validator(checkSettings);
}

// Lanes are the integers lo .. hi-1. A lane d above lo has a partner above it when
// d + 128 <= hi - 1 and one below it when d >= lo + 128; some lane has neither exactly when
// hi - lo < 256. A partner found this way is 128 away, inside the 256 bound.
bool ObstacleLoopScript::laneRangeAdmitsLaneRule(int32_t minLane, int32_t maxLane) {
  return static_cast<int64_t>(maxLane) - minLane >= int64_t{kMinLaneGap} * 2;
}

void ObstacleLoopScript::setActive(bool boolValue) { boolIsActive = boolValue; }

void ObstacleLoopScript::setSpawnObstacle(bool boolValue) { boolIsSpawnObstacle = boolValue; }

bool ObstacleLoopScript::isPause() {
  // Every obstacle, point and enemy asks each tick: look the game up once.
  return field::frozen(SCRIPT_MAIN_GAME.get());
}

void ObstacleLoopScript::onStart() {
  boolIsActive = false;
  intLevel = context().store().getInt("LEVEL", 0);
  floatSpeedX = static_cast<float>(SPEED_X) + kSpeedPerLevel * static_cast<float>(intLevel);
  floatSpeedY = static_cast<float>(SPEED_Y) + kSpeedPerLevel * static_cast<float>(intLevel);
  enterFormationPhase();
  // Unlike a later phase change, the first formation slot opens in the first tick that runs,
  // once the grace has passed.
  boolIsSpawnObstacle = true;
  intFirstFormationDelayLeft = FIRST_FORMATION_DELAY;
}

void ObstacleLoopScript::onTick() {
  if (isPause() || !boolIsActive) return;
  if (intFirstFormationDelayLeft > 0) {
    --intFirstFormationDelayLeft;
    return;
  }

  if (intSpawnMode == 1) {
    if (!boolIsSpawnObstacle) {
      intSpawnEnemyTime -= 1;
      if (intSpawnEnemyTime > 0) return;
      intSpawnEnemyTime = 0;
      boolIsSpawnObstacle = true;
    }
  } else if (!boolIsSpawnObstacle) {
    return;
  }

  boolIsSpawnObstacle = false;
  intSpawnCount -= 1;
  if (intSpawnCount < 0) {
    if (intSpawnMode == 1)
      enterObstaclePhase();
    else
      enterFormationPhase();
    return;
  }
  if (intSpawnMode == 1)
    fillFormationSlot();
  else
    fillObstacleSlot();
}

void ObstacleLoopScript::enterObstaclePhase() {
  intSpawnMode = 0;
  intSpawnCount = kObstacleSlots;
  intSpawnTarget = kObstacleSlots;
  intSpawnEnemyTime = 0;
  intSpawnEnemyBlockCount = 0;
  intSpawnItemCount = 0;
  floatPreviousX = -1.0f;
  floatPreviousY = -1.0f;
  boolIsSpawnObstacle = true;
}

void ObstacleLoopScript::enterFormationPhase() {
  intSpawnMode = 1;
  intSpawnCount = kFormationSlots;
  intSpawnTarget = kFormationSlots;
  intSpawnEnemyTime = ENEMY_SPAWN_TIME;
  intSpawnEnemyBlockCount = kBlockRowsPerPhase;
  intSpawnItemCount = kItemsPerPhase;
  floatPreviousX = -1.0f;
  floatPreviousY = -1.0f;
  boolIsSpawnObstacle = false;
}

void ObstacleLoopScript::fillFormationSlot() {
  intSpawnEnemyTime = ENEMY_SPAWN_TIME;
  if (PATTERN_TYPE < 0 || PATTERN_TYPE >= static_cast<int32_t>(kFormationTable.size())) return;
  Services& services = context().services();
  int kind = services.randomRange(0, 4);
  bool boolIsOpposite = services.randomRange(0, 2) == 1;
  const FormationRow& row = kFormationTable[static_cast<size_t>(PATTERN_TYPE)];
  float floatExtraSpeed = row.baseFactor + kExtraSpeedPerLevel * static_cast<float>(intLevel);
  auto longSlot = [this] {
    return static_cast<int32_t>(kLongSlotFactor * static_cast<float>(ENEMY_SPAWN_TIME));
  };

  if (kind == kKindBlocks && intSpawnEnemyBlockCount > 0) {
    intSpawnEnemyTime = longSlot();
    intSpawnEnemyBlockCount -= 1;
    randomEnemyBlockWithNumber(kBlocksPerRow, boolIsOpposite);
    return;
  }
  if (kind == kKindItem && intSpawnItemCount > 0) {
    const CockroachScript* player = SCRIPT_COCKROACH.get();
    if (!player) return;  // an item is due but there is no player to heal
    if (!field::hasFullHP(*player)) {
      intSpawnEnemyTime = longSlot();
      intSpawnItemCount -= 1;
      randomItemWithNumber(kItemsPerSlot);
      return;
    }
  }

  const Formation& f = row.byKind[static_cast<size_t>(kind)];
  switch (f.pattern) {
    case Pattern::One:
      randomEnemyPattern1WithNumber(f.members, f.hp, floatExtraSpeed, boolIsOpposite);
      break;
    case Pattern::Two:
      randomEnemyPattern2WithNumber(f.members, f.hp, floatExtraSpeed, boolIsOpposite);
      break;
    case Pattern::Three:
      randomEnemyPattern3WithNumber(f.members, f.hp, floatExtraSpeed, boolIsOpposite);
      break;
  }
}

int32_t ObstacleLoopScript::drawObstacleLane(int32_t minLane, int32_t maxLane, float previous) {
  Services& services = context().services();
  int32_t lane = services.randomRange(minLane, maxLane);
  if (floatPreviousX == -1.0f && floatPreviousY == -1.0f) return lane;
  // Scenes are refused at load when the range cannot satisfy this, so the redraw ends.
  auto gap = [previous](int32_t l) { return std::fabs(static_cast<float>(l) - previous); };
  while (gap(lane) < static_cast<float>(kMinLaneGap) || gap(lane) > static_cast<float>(kMaxLaneGap))
    lane = services.randomRange(minLane, maxLane);
  return lane;
}

void ObstacleLoopScript::fillObstacleSlot() {
  if (!PREFAB_OBSTACLE || !PREFAB_POINT) return;
  World& world = context().world();
  SceneObject& obstacleObject = world.instantiate(*PREFAB_OBSTACLE);
  SceneObject& pointObject = world.instantiate(*PREFAB_POINT);
  auto* obstacle = obstacleObject.getComponent<ObstacleScript>();
  auto* point = pointObject.getComponent<PointScript>();
  if (!obstacle || !point) return;

  Services& services = context().services();
  if (MOVE_HORIZONTAL) {
    float half = static_cast<float>(SCREEN_W / 2);
    float y = static_cast<float>(drawObstacleLane(MIN_RANDOM_O_Y, MAX_RANDOM_O_Y, floatPreviousY));
    floatPreviousX = O_W + half;
    floatPreviousY = y;
    obstacle->spawnObstacle(O_W + half, -half - O_W, y, y, floatSpeedX, floatSpeedY,
                            OBSTACLE_REPEAT, OBSTACLE_REPEAT_SPEED, MOVE_HORIZONTAL, true, this);
    obstacle->setSpawnXY(0.0f, 0.0f);
    adopt(obstacleObject);
    float pointY = static_cast<float>(services.randomRange(MIN_RANDOM_O_Y, MAX_RANDOM_O_Y));
    point->spawnPoint((O_W * 0.5f + half) + O_W * 3.0f, -half - O_W * 0.5f, pointY, pointY,
                      floatSpeedX, floatSpeedY, 0.0f, 0.0f, MOVE_HORIZONTAL, this);
    adopt(pointObject);
  } else {
    float halfH = static_cast<float>(SCREEN_H / 2);
    float x = static_cast<float>(drawObstacleLane(MIN_RANDOM_O_X, MAX_RANDOM_O_X, floatPreviousX));
    floatPreviousX = x;
    floatPreviousY = O_H + halfH;
    obstacle->spawnObstacle(x, x, O_H + halfH, -halfH - O_H, floatSpeedX, floatSpeedY,
                            OBSTACLE_REPEAT, OBSTACLE_REPEAT_SPEED, MOVE_HORIZONTAL, true, this);
    obstacle->setSpawnXY(0.0f, static_cast<float>((SCREEN_H - SCREEN_W) / 2));
    adopt(obstacleObject);
    float pointX = static_cast<float>(services.randomRange(MIN_RANDOM_O_X, MAX_RANDOM_O_X));
    point->spawnPoint(pointX, pointX, (O_H * 0.5f + halfH) + O_H * 3.0f, -halfH - O_H * 0.5f,
                      floatSpeedX, floatSpeedY, 0.0f, 0.0f, MOVE_HORIZONTAL, this);
    adopt(pointObject);
  }
}

void ObstacleLoopScript::adopt(SceneObject& member) {
  member.setParent(&object());
  member.setLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace rr
