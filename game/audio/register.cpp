#include "platform/scene/registry.h"

namespace rr {

void registerAudio(Registry& registry) {
  (void)registry;
}

}  // namespace rr
