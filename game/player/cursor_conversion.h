// From a field position to a point local to the touch area, through the screen. The player uses it
// after each move; the game-flow controller uses it for the square an enemy uncovers as it dies.
#pragma once

#include <optional>

#include "platform/core/math.h"

namespace rr {

class RectTransform;

// The field position is read as canvas units from the canvas centre, put into screen pixels of a
// screen of screenW x screenH, and converted into the touch area's local coordinates. Nullopt when
// a rectangle is missing or the conversion fails.
std::optional<Vec2> fieldToCursor(const RectTransform* canvas, const RectTransform* touchArea,
                                  int screenW, int screenH, Vec2 field);

}  // namespace rr
