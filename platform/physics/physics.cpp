#include "platform/physics/physics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/scene/world.h"

namespace rr {

namespace {

std::atomic<uint64_t> nextColliderUid{1};

struct Entry {
  BoxCollider* collider;
  SceneObject* object;
  RectF bounds;
};

bool canTouch(const Entry& e) { return e.collider->enabled() && e.object->activeInHierarchy(); }

// Every behaviour on the object hears of the contact, unless one of them deactivates the object.
void deliver(SceneObject& object, BoxCollider& other) {
  for (size_t n = 0; n < object.components().size(); ++n) {
    if (!object.activeInHierarchy()) return;
    if (auto* b = dynamic_cast<Behaviour*>(object.components()[n].get())) b->onTriggerContact(other);
  }
}

}  // namespace

BoxCollider::BoxCollider() : uid_(nextColliderUid.fetch_add(1)) {}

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
  ignored_.insert(key(a.uid(), b.uid()));
}

bool Physics::ignored(const BoxCollider& a, const BoxCollider& b) const {
  return ignored_.count(key(a.uid(), b.uid())) != 0;
}

void Physics::forgetIgnored(const std::vector<uint64_t>& live) {
  auto exists = [&](uint64_t uid) { return std::binary_search(live.begin(), live.end(), uid); };
  for (auto it = ignored_.begin(); it != ignored_.end();) {
    if (exists(it->first) && exists(it->second))
      ++it;
    else
      it = ignored_.erase(it);
  }
}

void Physics::step(World& world) {
  // Gather, in creation order: objects in the world's order, colliders in component order.
  std::vector<Entry> entries;
  std::vector<uint64_t> live;
  for (auto& up : world.objects()) {
    SceneObject& o = *up;
    int activeState = -1;  // activeInHierarchy walks the parents: ask once, and only if needed
    for (auto& c : o.components()) {
      auto* box = dynamic_cast<BoxCollider*>(c.get());
      if (!box) continue;
      live.push_back(box->uid());
      if (!box->enabled()) continue;
      if (activeState < 0) activeState = o.activeInHierarchy() ? 1 : 0;
      if (!activeState) continue;
      RectF b = box->worldBounds();
      // Boxes without area touch nothing; broken transforms must not poison the sweep.
      if (!(b.w > 0.0f && b.h > 0.0f) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
          !std::isfinite(b.w) || !std::isfinite(b.h))
        continue;
      entries.push_back({box, &o, b});
    }
  }
  std::sort(live.begin(), live.end());
  if (!ignored_.empty()) forgetIgnored(live);

  // Sweep and prune along x: only boxes whose x spans overlap are compared.
  std::vector<size_t> byX(entries.size());
  for (size_t i = 0; i < byX.size(); ++i) byX[i] = i;
  std::sort(byX.begin(), byX.end(), [&](size_t a, size_t b) {
    if (entries[a].bounds.x != entries[b].bounds.x) return entries[a].bounds.x < entries[b].bounds.x;
    return a < b;
  });
  std::vector<std::pair<size_t, size_t>> overlaps;  // (earlier, later) in creation order
  std::vector<size_t> open;
  for (size_t i : byX) {
    const RectF& bi = entries[i].bounds;
    open.erase(std::remove_if(open.begin(), open.end(),
                              [&](size_t j) {
                                const RectF& bj = entries[j].bounds;
                                return bj.x + bj.w <= bi.x;
                              }),
               open.end());
    for (size_t j : open) {
      const RectF& bj = entries[j].bounds;
      if (bj.y < bi.y + bi.h && bi.y < bj.y + bj.h) overlaps.emplace_back(std::min(i, j), std::max(i, j));
    }
    open.push_back(i);
  }
  std::sort(overlaps.begin(), overlaps.end());

  // Deliver the pairs that began touching, one after another. Handlers may switch colliders off,
  // deactivate objects or add ignores; each pair is checked again just before it is delivered.
  std::vector<std::pair<size_t, size_t>> stillTouching;
  for (auto [i, j] : overlaps) {
    Entry& a = entries[i];
    Entry& b = entries[j];
    Pair k = key(a.collider->uid(), b.collider->uid());
    if (ignored_.count(k)) continue;
    if (!canTouch(a) || !canTouch(b)) continue;
    if (!touching_.count(k)) {
      deliver(*a.object, *b.collider);
      deliver(*b.object, *a.collider);
    }
    stillTouching.emplace_back(i, j);
  }

  // A pair whose collider was switched off during delivery is forgotten, so that switching it on
  // again begins a fresh contact.
  touching_.clear();
  for (auto [i, j] : stillTouching)
    if (canTouch(entries[i]) && canTouch(entries[j]))
      touching_.insert(key(entries[i].collider->uid(), entries[j].collider->uid()));
}

}  // namespace rr
