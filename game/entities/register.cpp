#include "platform/scene/registry.h"

namespace rr {

void registerEntities(Registry& registry) {
  (void)registry;
}

}  // namespace rr
