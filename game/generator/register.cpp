#include "platform/scene/registry.h"

namespace rr {

void registerGenerator(Registry& registry) {
  (void)registry;
}

}  // namespace rr
