// The level generator's side of the play field's questions.
#include "game/field/play_field.h"
#include "game/generator/obstacle_loop_script.h"

namespace rr {

// Casts between a component and the level generator, and forwards three field calls to its
// methods. The down cast is unchecked, so the component must already be known to pass is(). A null
// generator counts as paused.
ObstacleLoopScript* ComponentCast<ObstacleLoopScript>::down(Component* c) {
  return static_cast<ObstacleLoopScript*>(c);
}
const Component* ComponentCast<ObstacleLoopScript>::up(const ObstacleLoopScript* t) { return t; }
bool ComponentCast<ObstacleLoopScript>::is(const Component* c) {
  return dynamic_cast<const ObstacleLoopScript*>(c) != nullptr;
}

namespace field {

bool obstaclesPaused(ObstacleLoopScript* loop) { return !loop || loop->isPause(); }
void setSpawning(ObstacleLoopScript& loop, bool on) { loop.setActive(on); }
void requestNextObstacle(ObstacleLoopScript& loop) { loop.setSpawnObstacle(true); }

}  // namespace field
}  // namespace rr
