// The stage clear: while the controller counts down to the next stage, the part of the picture
// still covered fades in, so that the whole picture shows, with a sparkle running over the gaps as
// they fill and what crosses the field fading out, and a "STAGE CLEAR" banner over the HUD shows the score won in the stage counting up,
// the score and the hit points left. The count and the sparkle wait while the game is paused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  int32_t COUNT_TICKS = 30;  // ticks over which the stage's score counts up
  std::vector<Ref<SpriteRenderer>> SPARKLES;  // on the field, over the picture
  int32_t SPARKLE_TICKS = 12;  // each sparkle's life
  int32_t SPARKLE_GAP = 3;     // ticks from one sparkle to the next
  // What crosses the field fades out over the first ticks of the clear, so that nothing but the
  // cockroach stands on the picture.
  std::vector<std::string> FIELD_TAGS;
  int32_t FIELD_FADE_TICKS = 10;

  void onStart() override;
  void onTick() override;

 private:
  void placeSparkles();
  void showSparkles();
  void writeTally(const MainGameScript& game);
  void fadeField();

  std::optional<int32_t> scoreAtStart_;
  bool shown_ = false;
  int32_t ticks_ = 0;  // of the clear, not counting paused ones
  std::string hpText_;
  std::vector<Vec3> sparkleScale_;
};

}  // namespace rr
