/*
 * Supplies one constant set of game facts, shared by every caller.
 */
#include "game/game_facts.h"

namespace rr {

const GameFacts& gameFacts() {
  // Built on the first call; lives until program exit.
  static const GameFacts facts{
      .frameRate = 40,
      .referenceSize = {720, 1280},  // portrait, 9:16
      .title = "Roach Reveal",
      .organisation = "RoachReveal",
      .application = "roach-reveal",
      .labelFont = "fonts/DejaVuSans.ttf",
      .windowIcon = "icons/64x64.png",
  };
  return facts;
}

}  // namespace rr
