/*
 * Makes the obstacle loop behaviour available from a registry under its name.
 */
#include "game/generator/obstacle_loop_script.h"
#include "platform/scene/registry.h"

namespace rr {

void registerGenerator(Registry& registry) {
  registry.add<ObstacleLoopScript>("ObstacleLoopScript");
}

}  // namespace rr
