// A healing item: flies straight across the field without turning to face its way; the player
// takes it through itemDead and removes it in the same frame. It does nothing itself on a contact:
// the player reacts to its tag.
#pragma once

#include <vector>

#include "game/entities/flyer.h"
#include "platform/draw/sprite.h"

namespace rr {

class ComponentInfo;

class ItemScript : public Flyer {
 public:
  static void describe(ComponentInfo& info);

  std::vector<SpriteRef> ANIMATIONS_ITEM;

  void spawnItem(float floatX1, float floatX2, float floatY1, float floatY2, float floatSpeedX,
                 float floatSpeedY, MainGameScript* scriptMainGame);
  // Starts the shrink-out (the player took it).
  void itemDead();

  void onTick() override;
};

}  // namespace rr
