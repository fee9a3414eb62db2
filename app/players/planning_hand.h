// The hand of the built-in players that plan their drags (the careful one and the novice): it
// puts the finger down on the touch area and drags it by what the planner chooses, lifting it and
// putting it down again at the area's edge, and lets a person take over. What sets the players
// apart is how they take the field in and how steady the hand is, told by a HandTraits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/players/field_view.h"
#include "platform/devices.h"

namespace rr {

struct HandTraits {
  // Frames between what is on the field and what the player acts on: it plans on the field of
  // that many frames ago, each hazard carried on along its heading since.
  size_t reactionFrames = 8;
  // Hazards further than this from the cockroach (field units, centre to centre) go unheeded.
  float heedRadius = 0;  // 0: every hazard is heeded
  // One hazard in this many is never noticed, drawn once when it is first seen (0: none missed).
  int missOneIn = 0;
  // How far, in field units, the finger's aim wanders from the drag it means (0: it does not).
  float dragError = 0;
  // Field units of room kept from what comes beyond the careful player's.
  float extraMargin = 0;
  // Field units a frame that the finger moves at most along each axis, its wander included.
  float handStep = 12;
};

// Wraps `inner` (may be null) and adds a planning player's pointer input, steered by the field
// that `field` gives on each frame. Its own randomness comes from `seed` alone.
std::unique_ptr<InputSource> makePlanningHand(std::unique_ptr<InputSource> inner, uint64_t seed,
                                              FieldLookup field, const HandTraits& traits);

}  // namespace rr
