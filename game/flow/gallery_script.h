// The gallery of the "Ending" scene: the pictures of the stages cleared so far (a dark frame for
// the others), the score, and a heading that says whether the whole game has been cleared. It is
// the ending after the last stage, and the gallery the title's button opens.
#pragma once

#include <vector>

#include "platform/draw/sprite.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class Image;
class Text;

class GalleryScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  std::vector<SpriteRef> STAGE_PICTURES;  // stages 1 to 6
  std::vector<Ref<Image>> UI_PICTURES;    // where they show, in the same order
  std::vector<Ref<Text>> UI_CAPTIONS;
  Ref<Text> UI_TITLE;
  Ref<Text> UI_SCORE;

  // Stage n < 6 counts as cleared once stage n + 1 is unlocked; stage 6 by its own key, while it
  // is unlocked (a reset that locks the stages again hides its picture too).
  static bool stageCleared(const class SettingsStore& store, int stage);

  void onStart() override;
};

}  // namespace rr
