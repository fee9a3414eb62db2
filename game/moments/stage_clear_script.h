// The stage clear: while the controller counts down to the next stage, the part of the picture
// still covered fades in, so that the whole picture shows, and a "STAGE CLEAR" banner shows with
// the score won in the stage, the score and the hit points left.
#pragma once

#include <cstdint>
#include <optional>

#include "game/field/play_field.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class SpriteRenderer;
class Text;

class StageClearScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  Ref<CockroachScript> SCRIPT_COCKROACH;
  Ref<SpriteRenderer> BG_CONTENT;       // the hidden picture behind the mask
  Ref<SpriteRenderer> RENDERER_REVEAL;  // the same picture unmasked, faded in over it
  ObjectRef PANEL;  // a dim behind the banner, shown with it
  Ref<Text> UI_BANNER;
  Ref<Text> UI_TALLY;
  float FADE_TICKS = 50;  // the controller's delay before the next stage

  void onStart() override;
  void onTick() override;

 private:
  std::optional<int32_t> scoreAtStart_;
  bool shown_ = false;
};

}  // namespace rr
