// The progress bar's percentage: the share of the goal uncovered, written over the bar.
#pragma once

#include <cstdint>

#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class Slider;
class Text;

class ProgressLabelScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  Ref<Slider> SLIDER;
  Ref<Text> UI_PERCENT;

  void onTick() override;

 private:
  int32_t shown_ = -1;
};

}  // namespace rr
