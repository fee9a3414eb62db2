/*
 * Fills the gallery once, at start, from the saved settings, which it only reads. One pass over
 * the stages decides which are cleared, dresses the picture and caption of each, and counts them
 * for the heading. The saved score is shown last.
 */
#include "game/flow/gallery_script.h"

#include <string>

#include "platform/scene/context.h"
#include "platform/scene/registry.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {

constexpr int kStages = 6;
constexpr Color kUnseen{0.12f, 0.12f, 0.16f, 1.0f};
constexpr Color kSeen{1.0f, 1.0f, 1.0f, 1.0f};

std::string unlockKey(int stage) { return "UNLOCK_STAGE_" + std::to_string(stage); }

}  // namespace

void GalleryScript::describe(ComponentInfo& info) {
  info.field("STAGE_PICTURES", &GalleryScript::STAGE_PICTURES)
      .field("UI_PICTURES", &GalleryScript::UI_PICTURES)
      .field("UI_CAPTIONS", &GalleryScript::UI_CAPTIONS)
      .field("UI_TITLE", &GalleryScript::UI_TITLE)
      .field("UI_SCORE", &GalleryScript::UI_SCORE);
}

bool GalleryScript::stageCleared(const SettingsStore& store, int stage) {
  // Stage 3, for example, reads UNLOCK_STAGE_4. A key that was never saved reads as 0, so the
  // stage counts as not cleared.
  if (stage < kStages) return store.getInt(unlockKey(stage + 1), 0) != 0;
  return store.getInt("CLEAR_STAGE_6", 0) != 0 && store.getInt(unlockKey(kStages), 0) != 0;
}

void GalleryScript::onStart() {
  const SettingsStore& store = context().store();
  int cleared = 0;
  for (int stage = 1; stage <= kStages; ++stage) {
    bool seen = stageCleared(store, stage);
    // Counted before the list checks, so missing picture or caption slots do not affect the
    // heading.
    cleared += seen ? 1 : 0;
    size_t i = static_cast<size_t>(stage - 1);
    if (i < UI_PICTURES.size())
      if (Image* picture = UI_PICTURES[i].get()) {
        // A cleared stage without a picture in the list gets an empty sprite too, but keeps the
        // bright colour.
        picture->setSprite(seen && i < STAGE_PICTURES.size() ? STAGE_PICTURES[i] : SpriteRef{});
        picture->color = seen ? kSeen : kUnseen;
      }
    if (i < UI_CAPTIONS.size())
      if (Text* caption = UI_CAPTIONS[i].get())
        caption->setText("STAGE " + std::to_string(stage) + (seen ? "" : "  ?"));
  }
  if (Text* title = UI_TITLE.get())
    title->setText(cleared == kStages ? "ALL STAGES CLEAR" : "GALLERY");
  if (Text* score = UI_SCORE.get())
    score->setText("SCORE " + std::to_string(store.getInt("SCORE", 0)));
}

}  // namespace rr
