/*
 * Adds the moments' behaviours to the given registry, each under a string equal to its class name.
 * The calls share nothing but the registry. Another behaviour needs its header included and its
 * own line here to be added by this function.
 */
#include "game/moments/field_shake_script.h"
#include "game/moments/hint_drag_script.h"
#include "game/moments/hit_flash_script.h"
#include "game/moments/last_gaps_script.h"
#include "game/moments/pause_overlay_script.h"
#include "game/moments/progress_label_script.h"
#include "game/moments/score_popup_script.h"
#include "game/moments/stage_clear_script.h"
#include "platform/scene/registry.h"

namespace rr {

void registerMoments(Registry& registry) {
  registry.add<StageClearScript>("StageClearScript");
  registry.add<PauseOverlayScript>("PauseOverlayScript");
  registry.add<LastGapsScript>("LastGapsScript");
  registry.add<ScorePopupScript>("ScorePopupScript");
  registry.add<HitFlashScript>("HitFlashScript");
  registry.add<ProgressLabelScript>("ProgressLabelScript");
  registry.add<HintDragScript>("HintDragScript");
  registry.add<FieldShakeScript>("FieldShakeScript");
}

}  // namespace rr
