#include "game/flow/button_column_script.h"

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace rr {

void ButtonColumnScript::describe(ComponentInfo& info) {
  info.field("BUTTONS", &ButtonColumnScript::BUTTONS)
      .field("SPACING", &ButtonColumnScript::SPACING);
}

void ButtonColumnScript::onStart() {
  if (!BUTTONS.empty() && BUTTONS.front()) top_ = BUTTONS.front()->anchoredPosition.y;
  layOut();
}

// Every tick, so that a button that comes or goes in a handler is followed before the next draw.
void ButtonColumnScript::onTick() { layOut(); }

void ButtonColumnScript::layOut() {
  float y = top_;
  for (const Ref<RectTransform>& ref : BUTTONS) {
    RectTransform* rect = ref.get();
    if (!rect || !rect->object().activeSelf()) continue;
    rect->anchoredPosition.y = y;
    y -= SPACING;
  }
}

}  // namespace rr
