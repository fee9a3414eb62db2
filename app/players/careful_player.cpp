#include "app/players/careful_player.h"

#include "app/players/planning_hand.h"

namespace rr {

std::unique_ptr<InputSource> makeCarefulAutoplay(std::unique_ptr<InputSource> inner,
                                                 uint64_t seed, FieldLookup field) {
  // A fifth of a second before what appears is acted on; everything heeded; a steady hand.
  HandTraits careful;
  careful.reactionFrames = 8;
  careful.handStep = 12;
  return makePlanningHand(std::move(inner), seed, std::move(field), careful);
}

}  // namespace rr
