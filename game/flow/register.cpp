/*
 * Adds the flow behaviours to the registry handed in, each under a string name equal to its class
 * name, in one call.
 */
#include "game/flow/button_column_script.h"
#include "game/flow/gallery_script.h"
#include "game/flow/main_game_script.h"
#include "game/flow/run_score_label.h"
#include "platform/scene/registry.h"

namespace rr {

void registerFlow(Registry& registry) {
  registry.add<MainGameScript>("MainGameScript");
  registry.add<GalleryScript>("GalleryScript");
  registry.add<RunScoreLabelScript>("RunScoreLabelScript");
  registry.add<ButtonColumnScript>("ButtonColumnScript");
}

}  // namespace rr
