// The built-in player of --autoplay: it steers only through pointer input, as a person would.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/devices.h"

namespace rr {

// Wraps `inner` (may be null) and adds the built-in player's pointer input.
std::unique_ptr<InputSource> makeAutoplay(std::unique_ptr<InputSource> inner, int screenWidth,
                                          int screenHeight, uint64_t seed);

}  // namespace rr
