/*
 * Registers CockroachScript and TouchCanvasScript, each under a string equal to its class name.
 */
#include "game/player/cockroach_script.h"
#include "game/player/touch_canvas_script.h"
#include "platform/scene/registry.h"

namespace rr {

void registerPlayer(Registry& registry) {
  registry.add<CockroachScript>("CockroachScript");
  registry.add<TouchCanvasScript>("TouchCanvasScript");
}

}  // namespace rr
