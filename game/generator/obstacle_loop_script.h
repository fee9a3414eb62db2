// The level generator: the field object's behaviour, which alternates formation phases (ten slots
// of enemy formations, block rows and items, paced by a frame counter) with obstacle phases (five
// obstacles, each with a point, paced by the base-obstacle notices), and lays everything that
// enters the field as its own children.
#pragma once

#include <cstdint>

#include "game/field/play_field.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class Template;

class ObstacleLoopScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // Lanes of consecutive obstacles of a phase lie this far apart across the way (both included).
  static constexpr int kMinLaneGap = 128;
  static constexpr int kMaxLaneGap = 256;

  // ---- fields, in declared order ----
  float O_W = 0.0f;
  float O_H = 0.0f;
  float E_W = 0.0f;
  float E_H = 0.0f;
  const Template* PREFAB_OBSTACLE = nullptr;
  const Template* PREFAB_ENEMY1 = nullptr;
  const Template* PREFAB_ENEMY2 = nullptr;
  const Template* PREFAB_ENEMY_BLOCK = nullptr;
  const Template* PREFAB_ITEM = nullptr;
  const Template* PREFAB_POINT = nullptr;
  int32_t SCREEN_W = 0;
  int32_t SCREEN_H = 0;
  int32_t MIN_RANDOM_O_X = 0;
  int32_t MAX_RANDOM_O_X = 0;
  int32_t MIN_RANDOM_O_Y = 0;
  int32_t MAX_RANDOM_O_Y = 0;
  int32_t MIN_RANDOM_E_X = 0;
  int32_t MAX_RANDOM_E_X = 0;
  int32_t MIN_RANDOM_E_Y = 0;
  int32_t MAX_RANDOM_E_Y = 0;
  int32_t SPEED_X = 0;
  int32_t SPEED_Y = 0;
  int32_t ENEMY_SPAWN_TIME = 20;
  Ref<CockroachScript> SCRIPT_COCKROACH;
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  bool MOVE_HORIZONTAL = true;
  float OBSTACLE_REPEAT = 0.0f;
  float OBSTACLE_REPEAT_SPEED = 0.0f;
  int32_t PATTERN_TYPE = 0;
  // Counted ticks after control starts before the first formation: a grace for a player who has
  // only just got the cockroach. 0 sends it on the first tick.
  int32_t FIRST_FORMATION_DELAY = 0;
  bool boolIsActive = false;
  bool boolIsSpawnObstacle = false;
  int32_t intLevel = 0;
  int32_t intSpawnCount = 0;
  int32_t intSpawnEnemyTime = 0;
  int32_t intSpawnEnemyBlockCount = 0;
  int32_t intSpawnItemCount = 0;
  int32_t intSpawnMode = 0;
  int32_t intSpawnTarget = 0;
  float floatPreviousX = 0.0f;
  float floatPreviousY = 0.0f;
  float floatSpeedX = 0.0f;
  float floatSpeedY = 0.0f;
  // Counted ticks of the grace still to wait.
  int32_t intFirstFormationDelayLeft = 0;

  // The player switches the generator off at its start and on once its entry move has ended.
  void setActive(bool boolValue);
  // The base-obstacle notice: the next obstacle slot is due.
  void setSpawnObstacle(bool boolValue);
  // Obstacles and points stand still while this holds: no controller, or STOP or PAUSE set.
  bool isPause();

  void onStart() override;
  void onTick() override;

  // True when every lane of [minLane, maxLane) has another lane of the range between
  // kMinLaneGap and kMaxLaneGap away, so that the redraw of the lane rule always ends.
  static bool laneRangeAdmitsLaneRule(int32_t minLane, int32_t maxLane);

 private:
  void enterFormationPhase();
  void enterObstaclePhase();
  void fillFormationSlot();
  void fillObstacleSlot();
  int32_t drawObstacleLane(int32_t minLane, int32_t maxLane, float previous);

  // The formations (formations.cpp).
  void randomEnemyPattern1WithNumber(int32_t intEnemyNumber, float floatHP, float floatExtraSpeed,
                                     bool boolIsOpposite);
  void randomEnemyPattern2WithNumber(int32_t intEnemyNumber, float floatHP, float floatExtraSpeed,
                                     bool boolIsOpposite);
  void randomEnemyPattern3WithNumber(int32_t intEnemyNumber, float floatHP, float floatExtraSpeed,
                                     bool boolIsOpposite);
  void randomEnemyBlockWithNumber(int32_t intEnemyNumber, bool boolIsOpposite);
  void randomItemWithNumber(int32_t intEnemyNumber);

  // Attaches a member just spawned to the field with unit scale.
  void adopt(SceneObject& member);
};

}  // namespace rr
