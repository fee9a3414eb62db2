#include "platform/physics/physics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/scene/world.h"

namespace rr {

namespace {

std::atomic<uint64_t> nextColliderUid{1};

bool canTouch(BoxCollider& c, SceneObject& o) { return c.enabled() && o.activeInHierarchy(); }

// Every behaviour on the object hears of the contact, unless one of them deactivates the object.
void deliver(SceneObject& object, BoxCollider& other) {
  for (size_t n = 0; n < object.components().size(); ++n) {
    if (!object.activeInHierarchy()) return;
    if (auto* b = asBehaviour(object.components()[n].get())) b->onTriggerContact(other);
  }
}

}  // namespace

BoxCollider::BoxCollider() : Component(Kind::BoxCollider), uid_(nextColliderUid.fetch_add(1)) {}

RectF BoxCollider::worldBounds() const {
  Affine2 m = object().worldMatrix();
  Vec2 h = size_ * 0.5f;
  Vec2 corners[4] = {{offset_.x - h.x, offset_.y - h.y},
                     {offset_.x + h.x, offset_.y - h.y},
                     {offset_.x - h.x, offset_.y + h.y},
                     {offset_.x + h.x, offset_.y + h.y}};
  Vec2 lo = m.apply(corners[0]);
  Vec2 hi = lo;
  for (int i = 1; i < 4; ++i) {
    Vec2 p = m.apply(corners[i]);
    lo.x = std::min(lo.x, p.x);
    lo.y = std::min(lo.y, p.y);
    hi.x = std::max(hi.x, p.x);
    hi.y = std::max(hi.y, p.y);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Physics::ignore(const BoxCollider& a, const BoxCollider& b) {
  if (a.uid() == b.uid()) return;
  ignored_.set(key(a.uid(), b.uid()), 1);
}

bool Physics::ignored(const BoxCollider& a, const BoxCollider& b) const {
  return ignored_.contains(key(a.uid(), b.uid()));
}

void Physics::forgetIgnored() {
  ignored_.retain([&](const Pair& p, char) { return present_.contains(p.first) && present_.contains(p.second); });
}

// Every collider in creation order: objects in the world's order, colliders in component order.
void Physics::gather(World& world) {
  entries_.clear();
  present_.clear();
  for (auto& up : world.objects()) {
    SceneObject& o = *up;
    int activeState = -1;  // activeInHierarchy walks the parents: ask once, and only if needed
    for (auto& c : o.components()) {
      BoxCollider* box = BoxCollider::of(c.get());
      if (!box) continue;
      present_.set(box->uid(), 0);
      if (!box->enabled()) continue;
      if (activeState < 0) activeState = o.activeInHierarchy() ? 1 : 0;
      if (!activeState) continue;
      RectF b = box->worldBounds();
      // Boxes without area touch nothing; broken transforms must not poison the sweep.
      if (!(b.w > 0.0f && b.h > 0.0f) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
          !std::isfinite(b.w) || !std::isfinite(b.h))
        continue;
      entries_.push_back({box, &o, b});
      present_.set(box->uid(), static_cast<uint32_t>(entries_.size()));
    }
  }
}

// The entries by x, ties in creation order. Boxes move little from one frame to the next, so the
// last step's order, re-sorted by insertion, is nearly right; the newcomers are sorted apart and
// merged in.
void Physics::sortByX() {
  auto before = [&](size_t a, size_t b) {
    if (entries_[a].bounds.x != entries_[b].bounds.x) return entries_[a].bounds.x < entries_[b].bounds.x;
    return a < b;
  };
  byX_.clear();
  placed_.assign(entries_.size(), 0);
  for (uint64_t uid : sweepOrder_) {
    const uint32_t* at = present_.get(uid);
    if (!at || *at == 0 || placed_[*at - 1]) continue;
    placed_[*at - 1] = 1;
    byX_.push_back(*at - 1);
  }
  for (size_t i = 1; i < byX_.size(); ++i) {
    size_t v = byX_[i], j = i;
    for (; j > 0 && before(v, byX_[j - 1]); --j) byX_[j] = byX_[j - 1];
    byX_[j] = v;
  }
  const size_t kept = byX_.size();
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!placed_[i]) byX_.push_back(i);
  std::sort(byX_.begin() + static_cast<long>(kept), byX_.end(), before);
  std::inplace_merge(byX_.begin(), byX_.begin() + static_cast<long>(kept), byX_.end(), before);
  sweepOrder_.clear();
  for (size_t i : byX_) sweepOrder_.push_back(entries_[i].collider->uid());
}

void Physics::step(World& world) {
  gather(world);
  if (!ignored_.empty()) forgetIgnored();
  sortByX();

  // Sweep and prune along x: each box is compared only with the boxes after it in x order whose
  // left edge lies before its right edge.
  overlaps_.clear();  // (earlier, later) in creation order
  sorted_.clear();
  for (size_t i : byX_) sorted_.push_back(entries_[i].bounds);
  for (size_t p = 0; p < sorted_.size(); ++p) {
    const RectF& a = sorted_[p];
    const float right = a.x + a.w, top = a.y + a.h;
    for (size_t q = p + 1; q < sorted_.size() && sorted_[q].x < right; ++q) {
      const RectF& b = sorted_[q];
      if (b.y < top && a.y < b.y + b.h)
        overlaps_.emplace_back(std::min(byX_[p], byX_[q]), std::max(byX_[p], byX_[q]));
    }
  }
  std::sort(overlaps_.begin(), overlaps_.end());

  // Deliver the pairs that began touching, one after another. Handlers may switch colliders off,
  // deactivate objects or add ignores; each pair is checked again just before it is delivered.
  // The entries stay valid: objects and components go only at the end of the frame.
  stillTouching_.clear();
  for (auto [i, j] : overlaps_) {
    Entry& a = entries_[i];
    Entry& b = entries_[j];
    Pair k = key(a.collider->uid(), b.collider->uid());
    if (ignored_.contains(k)) continue;
    if (!canTouch(*a.collider, *a.object) || !canTouch(*b.collider, *b.object)) continue;
    if (!touching_.contains(k)) {
      deliver(*a.object, *b.collider);
      deliver(*b.object, *a.collider);
    }
    stillTouching_.emplace_back(i, j);
  }

  // A pair whose collider was switched off during delivery is forgotten, so that switching it on
  // again begins a fresh contact.
  nextTouching_.clear();
  for (auto [i, j] : stillTouching_) {
    const Entry& a = entries_[i];
    const Entry& b = entries_[j];
    if (canTouch(*a.collider, *a.object) && canTouch(*b.collider, *b.object))
      nextTouching_.set(key(a.collider->uid(), b.collider->uid()), 1);
  }
  std::swap(touching_, nextTouching_);
}

}  // namespace rr
