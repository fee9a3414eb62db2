/*
 * Fills a label once, at start, from the stored SCORE; later changes to the store are not
 * followed.
 */
#include "game/flow/run_score_label.h"

#include <string>

#include "platform/scene/registry.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"

namespace rr {

void RunScoreLabelScript::describe(ComponentInfo& info) {
  info.field("UI_SCORE", &RunScoreLabelScript::UI_SCORE);
}

void RunScoreLabelScript::onStart() {
  // An unset label is skipped; 0 is the fallback score.
  if (Text* label = UI_SCORE.get())
    label->setText("SCORE\n" + std::to_string(context().store().getInt("SCORE", 0)));
}

}  // namespace rr
