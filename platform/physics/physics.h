// Box colliders in world space and trigger-begin detection: once per frame, every pair of enabled
// colliders on active objects that overlaps now and did not at the last check, and is not ignored,
// gets "contact begun" on both sides' behaviours, one pair after another.
//
// Overlap is strict: boxes that only share an edge or a corner do not touch, and a box of zero
// width or height touches nothing. Objects waiting for their end-of-frame destroy still exist and
// still touch. Pairs are delivered in creation order of the colliders (the earlier one is side A):
// A's object's behaviours hear of B's collider first, then B's object's behaviours of A's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/flat_hash.h"
#include "platform/scene/object.h"

namespace rr {

class World;

class BoxCollider : public Component {
 public:
  BoxCollider();
  // The component as a box collider, or null.
  static BoxCollider* of(Component* c) {
    return c->kind() == Kind::BoxCollider ? static_cast<BoxCollider*>(c) : nullptr;
  }
  // In the object's local units, centred on `offset` from its origin.
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o) { offset_ = o; }
  // A switched-off collider touches nothing; switching it on again later starts fresh contacts.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  // Unique over the run, never reused.
  uint64_t uid() const { return uid_; }
  // Axis-aligned bounds in world space (a turned box gives the bounds of its corners).
  RectF worldBounds() const { return boundsUnder(object().worldMatrix()); }
  // The same bounds under a given local-to-world map of the object.
  RectF boundsUnder(const Affine2& m) const;
  // The bounds under a map that does not turn: x scaled by `a` and moved by `tx`, y by `d`, `ty`.
  // Two opposite corners give them, with the same values as all four would.
  RectF unturnedBounds(float a, float d, float tx, float ty) const {
    const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    const float x0 = a * (offset_.x - hx) + tx, x1 = a * (offset_.x + hx) + tx;
    const float y0 = d * (offset_.y - hy) + ty, y1 = d * (offset_.y + hy) + ty;
    const float lx = std::min(x0, x1), ly = std::min(y0, y1);
    return {lx, ly, std::max(x0, x1) - lx, std::max(y0, y1) - ly};
  }

 private:
  friend class Physics;
  Vec2 size_{1, 1};
  Vec2 offset_;
  bool enabled_ = true;
  uint64_t uid_;
  // The physics step that last took this collider, and its entry there: the next step finds the
  // collider's place in the last sweep order without a lookup.
  uint64_t lastStep_ = 0;
  uint32_t lastEntry_ = 0;
};

class Physics {
 public:
  // Contacts between these two colliders are never reported (also when asked mid-delivery).
  void ignore(const BoxCollider& a, const BoxCollider& b);
  bool ignored(const BoxCollider& a, const BoxCollider& b) const;
  // Finds new overlaps and delivers them. A collider switched off, or an object deactivated,
  // while contacts are delivered touches nothing afterwards, in this frame too.
  void step(World& world);
  // Pairs that touched at the last step (for tools and tests).
  size_t touchingPairs() const { return touching_.size(); }

 private:
  using Pair = std::pair<uint64_t, uint64_t>;
  using PairSet = FlatHashMap<Pair, char, MixUidPair>;
  static Pair key(uint64_t a, uint64_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }
  struct Entry {
    BoxCollider* collider;
    SceneObject* object;
  };
  struct Span {
    float left, right, bottom, top;
  };
  void gather(World& world);
  void sortByX();
  // This step's overlapping pairs into overlaps_, sorted.
  void findOverlaps();
  // Drops ignore entries whose colliders no longer exist.
  void forgetIgnored();

  PairSet ignored_;
  PairSet touching_;
  // Kept from frame to frame so that a step allocates nothing once the field has filled.
  std::vector<Entry> entries_;                        // this step's colliders, in creation order
  std::vector<Span> spans_;                           // their bounds, by entry
  float low_ = 0, high_ = 0, heights_ = 0;            // lowest bottom, highest top, sum of heights
  // Every collider's uid, while there are ignored pairs to forget.
  FlatHashMap<uint64_t, char, MixUid> present_;
  uint64_t steps_ = 0;
  std::vector<uint32_t> lastByX_;  // the last step's entries by x
  std::vector<uint32_t> nowOf_;    // a last step's entry -> its entry in this step + 1, or 0
  std::vector<size_t> byX_;
  std::vector<char> placed_;
  std::vector<Span> sorted_;  // the entries' bounds in x order
  // Positions in sorted_ of each band's boxes, band after band: band k holds
  // bandBoxes_[bandStart_[k]] up to bandBoxes_[bandStart_[k + 1]].
  std::vector<uint32_t> bandBoxes_, bandStart_, bandFill_;
  // The lowest and highest band of each box in sorted_.
  std::vector<uint32_t> firstBand_, lastBand_;
  // A pair of entries as one number that sorts in creation order: the earlier entry in the high
  // half, the later one in the low half.
  static uint64_t pairKey(size_t p, size_t q) {
    return static_cast<uint64_t>(std::min(p, q)) << 32 | static_cast<uint64_t>(std::max(p, q));
  }
  std::vector<uint64_t> overlaps_;
  std::vector<std::pair<size_t, size_t>> stillTouching_;
  PairSet nextTouching_;
};

}  // namespace rr
