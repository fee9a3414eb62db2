// A column of buttons that closes up: the buttons shown stand one under another from the first
// one's place, so that a button hidden for the moment (RETRY with no stage to retry) leaves no gap.
#pragma once

#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class RectTransform;

class ButtonColumnScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  std::vector<Ref<RectTransform>> BUTTONS;  // from the top down; all of one parent
  float SPACING = 140;                      // canvas units from one centre to the next

  void onStart() override;
  void onTick() override;

 private:
  void layOut();
  float top_ = 0;
};

}  // namespace rr
