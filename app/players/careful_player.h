// The careful built-in player of --autoplay=careful. It reads the play field as a person sees it
// (the cockroach, what would hurt it and where that is heading, the healing items, the covered
// parts of the picture) and steers only through the pointer, dragging at most the cockroach's
// own step a frame: it dodges what would hit it within the next second, goes for a healing item
// when hurt, and otherwise uncovers the covered part of the picture nearest to it.
#pragma once

#include <cstdint>
#include <memory>

#include "app/players/field_view.h"
#include "platform/devices.h"

namespace rr {

// Wraps `inner` (may be null) and adds the careful player's pointer input, steered by the field
// that `field` gives on each frame.
std::unique_ptr<InputSource> makeCarefulAutoplay(std::unique_ptr<InputSource> inner,
                                                 uint64_t seed, FieldLookup field);

}  // namespace rr
