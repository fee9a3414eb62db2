#include "app/players/novice_player.h"

#include "app/players/planning_hand.h"

namespace rr {

std::unique_ptr<InputSource> makeNoviceAutoplay(std::unique_ptr<InputSource> inner,
                                                uint64_t seed, FieldLookup field) {
  HandTraits novice;
  novice.reactionFrames = 12;  // 0.3 s at 40 frames a second
  novice.heedRadius = 240;
  novice.missOneIn = 10;
  novice.dragError = 15;
  novice.extraMargin = 15;  // it knows its hand is not steady, and keeps room for it
  novice.handStep = 12;
  return makePlanningHand(std::move(inner), seed, std::move(field), novice);
}

}  // namespace rr
