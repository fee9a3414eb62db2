#include "game/entities/item_script.h"

#include "platform/scene/registry.h"

#include "game/entities/flyer_logic.h"

namespace rr {

void ItemScript::describe(ComponentInfo& info) {
  info.field("SPEED_X", &ItemScript::SPEED_X)
      .field("SPEED_Y", &ItemScript::SPEED_Y)
      .field("FRAME_DELAY", &ItemScript::FRAME_DELAY)
      .field("ANIMATIONS_ITEM", &ItemScript::ANIMATIONS_ITEM);
}

void ItemScript::spawnItem(float floatX1, float floatX2, float floatY1, float floatY2,
                           float floatSpeedX, float floatSpeedY, MainGameScript* scriptMainGame) {
  flyer::spawn(*this, floatX1, floatX2, floatY1, floatY2, floatSpeedX, floatSpeedY,
               scriptMainGame);
}

void ItemScript::itemDead() { flyer::dead(*this); }
void ItemScript::onStart() { flyer::start(*this); }
// Items keep the unit scale the formation gives them: they never turn to face their way.
void ItemScript::onTick() { flyer::tick(*this, ANIMATIONS_ITEM, /*facesWay=*/false); }
void ItemScript::onTriggerContact(BoxCollider&) {}

}  // namespace rr
