#include "platform/services/routine.h"

#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace rr {

namespace {

// Sums of 1/40 s are not exact in binary; 40 of them must still reach a wake time of 1 s.
constexpr double kClockTolerance = 1e-9;

}  // namespace

void Routines::start(SceneObject& owner, Routine routine) {
  auto h = routine.handle();
  if (!h || h.done()) return;
  h.promise().clock = &clock_;
  h.promise().frame = &frame_;
  h.resume();
  if (!h.done()) items_.push_back({owner.id(), std::move(routine)});
}

// The clock and the frame counter stand for the current frame while its routines run, and move
// on only afterwards: a routine started during this frame's ticks that waits one frame wakes in
// the next frame, not in this frame's own resume, and one that waits 1 s at 1/40 s per frame wakes
// 40 frames after the frame it started in.
void Routines::resume(World& world, double deltaSeconds) {
  auto alive = [&](const Item& item) {
    SceneObject* o = world.byId(item.owner);
    return o && !o->destroyPending();
  };

  // Routines started while this runs are appended and wait for the next frame.
  const size_t count = items_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!alive(items_[i])) continue;
    auto h = items_[i].routine.handle();
    if (h.done()) continue;
    const auto& p = h.promise();
    bool due = frame_ >= p.wakeFrame && clock_ + kClockTolerance >= p.wakeAt;
    if (due) h.resume();  // may start routines, which may grow items_
  }

  // Finished routines, and those whose object is gone or going, are dropped. Their frames are
  // destroyed only after the list is consistent again.
  std::vector<Item> dropped;
  std::vector<Item> kept;
  kept.reserve(items_.size());
  for (Item& item : items_) {
    if (item.routine.done() || !alive(item))
      dropped.push_back(std::move(item));
    else
      kept.push_back(std::move(item));
  }
  items_ = std::move(kept);
  dropped.clear();

  ++frame_;
  clock_ += deltaSeconds;
}

}  // namespace rr
