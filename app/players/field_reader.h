// Makes the players' view of the field (field_view.h) from the live objects of the world, once a
// frame. The one place on the players' side that reads the game's objects and their fields, so
// that a change in how the game keeps them is met here alone.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "app/players/field_view.h"

namespace rr {

class SceneObject;
class World;

class FieldReader {
 public:
  // The field as it is now; headings come from the positions seen at the last read (a bullet's
  // own displacement from the first frame on). The view is the reader's own and stays valid
  // until the next read: its lists keep their room from frame to frame.
  const FieldView& read(const World& world);

 private:
  const Vec2* lastCentreOf(uint64_t id) const;

  FieldView view_;
  std::vector<std::pair<const SceneObject*, int>> heeded_;  // this read's objects and their kinds
  // Hazards' centres by object id, sorted by id: the last read's and this one's.
  std::vector<std::pair<uint64_t, Vec2>> lastCentres_;
  std::vector<std::pair<uint64_t, Vec2>> seen_;
  uint64_t roachId_ = 0;
};

// The world is looked up on each frame (it is made after the input devices); null while there is
// none.
using WorldLookup = std::function<const World*()>;

// The field of the world that `world` finds, read by a reader of its own at each call.
FieldLookup fieldFrom(WorldLookup world);

}  // namespace rr
