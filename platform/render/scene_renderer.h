// Builds the frame's draw list from the live objects: field picture displays by depth (larger z
// first, equal z in creation order), then every canvas over the field in hierarchy order.
#pragma once

#include "platform/draw/draw_list.h"

namespace rr {

class World;

// Field units per screen: the camera shows `fieldSize` units centred on the origin. Without
// `overlays`, the platform's overlay canvases (Canvas::kOverlaySortingOrder and up) are left out.
void buildDrawList(const World& world, int screenWidth, int screenHeight, DrawList& out,
                   Vec2 fieldSize, bool overlays = true);

}  // namespace rr
