/*
 * Works out a stage from the saved unlock flags at start and shows its picture and number.
 */
#include "game/capture/share_picture_script.h"

#include <string>

#include "platform/scene/registry.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {
constexpr int32_t kStages = 6;
}  // namespace

void SharePictureScript::describe(ComponentInfo& info) {
  info.field("STAGE_PICTURES", &SharePictureScript::STAGE_PICTURES)
      .field("UI_PICTURE", &SharePictureScript::UI_PICTURE)
      .field("UI_STAGE", &SharePictureScript::UI_STAGE);
}

// Searches from the top down, so the highest flag set decides even if lower ones are missing: with
// UNLOCK_STAGE_4 as the highest, the result is 3.
int32_t SharePictureScript::lastClearedStage() const {
  SettingsStore& store = context().store();
  // Clearing stage n unlocks stage n + 1 for good; stage 1 is open from the start.
  for (int32_t n = kStages - 1; n >= 1; --n)
    if (store.getInt("UNLOCK_STAGE_" + std::to_string(n + 1), 0) != 0) return n;
  return 1;
}

void SharePictureScript::onStart() {
  const int32_t stage = lastClearedStage();
  // Stage 1 has index 0. A list too short for the stage leaves the picture as it was, while the
  // label is still set.
  if (Image* picture = UI_PICTURE.get(); picture && stage <= static_cast<int32_t>(STAGE_PICTURES.size()))
    picture->setSprite(STAGE_PICTURES[static_cast<size_t>(stage - 1)]);
  if (Text* label = UI_STAGE.get()) label->setText("STAGE " + std::to_string(stage));
}

}  // namespace rr
