#include "game/flow/main_game_script.h"
#include "platform/scene/registry.h"

namespace rr {

void registerFlow(Registry& registry) {
  registry.add<MainGameScript>("MainGameScript");
}

}  // namespace rr
