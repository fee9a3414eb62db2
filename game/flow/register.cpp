#include "platform/scene/registry.h"

namespace rr {

void registerFlow(Registry& registry) {
  (void)registry;
}

}  // namespace rr
