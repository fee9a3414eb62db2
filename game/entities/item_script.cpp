#include "game/entities/item_script.h"

#include "platform/scene/registry.h"

namespace rr {

void ItemScript::describe(ComponentInfo& info) {
  info.field("SPEED_X", &ItemScript::SPEED_X)
      .field("SPEED_Y", &ItemScript::SPEED_Y)
      .field("FRAME_DELAY", &ItemScript::FRAME_DELAY)
      .field("ANIMATIONS_ITEM", &ItemScript::ANIMATIONS_ITEM);
}

void ItemScript::spawnItem(float floatX1, float floatX2, float floatY1, float floatY2,
                           float floatSpeedX, float floatSpeedY, MainGameScript* scriptMainGame) {
  spawnFlyer(floatX1, floatX2, floatY1, floatY2, floatSpeedX, floatSpeedY, scriptMainGame);
}

void ItemScript::itemDead() { die(); }

// Items keep the unit scale the formation gives them: they never turn to face their way.
void ItemScript::onTick() {
  if (flyStep()) flyShow(ANIMATIONS_ITEM, /*facesWay=*/false);
}

}  // namespace rr
