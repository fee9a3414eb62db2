/*
 * Turns the slider's position within its range into a whole percentage and writes it to the label
 * when the number changes.
 */
#include "game/moments/progress_label_script.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace rr {

void ProgressLabelScript::describe(ComponentInfo& info) {
  info.field("SLIDER", &ProgressLabelScript::SLIDER).field("UI_PERCENT", &ProgressLabelScript::UI_PERCENT);
}

void ProgressLabelScript::onTick() {
  const Slider* slider = SLIDER.get();
  Text* label = UI_PERCENT.get();
  if (!slider || !label) return;
  float range = slider->maxValue - slider->minValue;
  // An empty range counts as 0. From 0 to 200, a value of 151 gives 0.755, shown as 75 %.
  float share = range > 0 ? (slider->value() - slider->minValue) / range : 0.0f;
  // Whole percents, rounded down: 100 % only once the goal is reached.
  auto percent = static_cast<int32_t>(std::floor(std::clamp(share, 0.0f, 1.0f) * 100.0f + 1e-4f));
  // shown_ starts at -1, so even a first 0 % is written.
  if (percent == shown_) return;
  shown_ = percent;
  label->setText(std::to_string(percent) + " %");
}

}  // namespace rr
