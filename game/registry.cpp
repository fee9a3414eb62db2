#include "game/registry.h"

#include "platform/scene/registry.h"

namespace rr {

// Each subsystem lists its classes, one line per class, in its own register file.
void registerFlow(Registry& registry);
void registerAudio(Registry& registry);
void registerPlayer(Registry& registry);
void registerGenerator(Registry& registry);
void registerEntities(Registry& registry);
void registerCapture(Registry& registry);
void registerMoments(Registry& registry);

void registerGame(Registry& registry) {
  registerFlow(registry);
  registerAudio(registry);
  registerPlayer(registry);
  registerGenerator(registry);
  registerEntities(registry);
  registerCapture(registry);
  registerMoments(registry);
}

}  // namespace rr
