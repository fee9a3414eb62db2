// The novice built-in player of --autoplay=novice: it plays as a person new to the game does.
// It plans as the careful player does (careful_player.h) but sees the field 0.3 s late, watches
// only what comes within 240 units of the cockroach, misses one threat in ten, and its drags land
// about 15 units off where it meant them. Its finger moves at most 12 field units a frame, and it
// steers only through the pointer.
#pragma once

#include <cstdint>
#include <memory>

#include "app/players/field_view.h"
#include "platform/devices.h"

namespace rr {

// Wraps `inner` (may be null) and adds the novice's pointer input, steered by the field that
// `field` gives on each frame. Its randomness comes from a generator of its own seeded from
// `seed`, so that the game's own draws are not shifted.
std::unique_ptr<InputSource> makeNoviceAutoplay(std::unique_ptr<InputSource> inner,
                                                uint64_t seed, FieldLookup field);

}  // namespace rr
