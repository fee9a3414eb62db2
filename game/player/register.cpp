#include "platform/scene/registry.h"

namespace rr {

void registerPlayer(Registry& registry) {
  (void)registry;
}

}  // namespace rr
