// A label that shows the score of the run just played, as stored, when its screen starts: the
// game-over and share screens show it beside the high score.
#pragma once

#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class Text;

class RunScoreLabelScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  Ref<Text> UI_SCORE;

  void onStart() override;
};

}  // namespace rr
