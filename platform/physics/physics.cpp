#include "platform/physics/physics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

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

RectF BoxCollider::boundsUnder(const Affine2& m) const {
  if (m.b == 0.0f && m.c == 0.0f) return unturnedBounds(m.a, m.d, m.tx, m.ty);
  const Vec2 h = size_ * 0.5f;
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

// Every collider in creation order, as the world keeps them. Colliders of one object come
// together, and those of siblings mostly do: the parent's world map is worked out once for a run
// of them.
void Physics::gather(World& world) {
  const size_t lastCount = entries_.size();
  entries_.clear();
  spans_.clear();
  low_ = std::numeric_limits<float>::infinity();
  high_ = -std::numeric_limits<float>::infinity();
  heights_ = 0;
  present_.clear();
  nowOf_.assign(lastCount, 0);
  ++steps_;
  const bool trackPresent = !ignored_.empty();
  const SceneObject* parent = nullptr;
  bool haveParentMatrix = false;
  Affine2 parentMatrix;
  for (Component* c : world.colliders()) {
    auto* box = static_cast<BoxCollider*>(c);
    SceneObject& o = box->object();
    if (trackPresent) present_.set(box->uid(), 1);
    if (!box->enabled() || !o.activeInHierarchy()) continue;
    if (o.parent() != parent) {
      parent = o.parent();
      haveParentMatrix = false;
    }
    if (parent && !haveParentMatrix) {
      parentMatrix = parent->worldMatrix();
      haveParentMatrix = true;
    }
    RectF b;
    if (o.localRotation() == 0.0f &&
        (!parent || (parentMatrix.b == 0.0f && parentMatrix.c == 0.0f))) {
      // Nothing turned (most boxes): the map's product less its terms that are zero, which
      // changes none of its sums.
      const Vec3 p = o.localPosition(), sc = o.localScale();
      if (parent)
        b = box->unturnedBounds(parentMatrix.a * sc.x, parentMatrix.d * sc.y,
                                parentMatrix.a * p.x + parentMatrix.tx,
                                parentMatrix.d * p.y + parentMatrix.ty);
      else
        b = box->unturnedBounds(sc.x, sc.y, p.x, p.y);
    } else {
      b = box->boundsUnder(parent ? parentMatrix * o.localMatrix() : o.localMatrix());
    }
    // Boxes without area touch nothing; broken transforms must not poison the sweep.
    if (b.w > 0.0f && b.h > 0.0f && std::isfinite(b.x) && std::isfinite(b.y) &&
        std::isfinite(b.w) && std::isfinite(b.h)) {
      const auto entry = static_cast<uint32_t>(entries_.size());
      entries_.push_back({box, &o});
      spans_.push_back({b.x, b.x + b.w, b.y, b.y + b.h});
      low_ = std::min(low_, b.y);
      high_ = std::max(high_, b.y + b.h);
      heights_ += b.h;
      if (box->lastStep_ == steps_ - 1 && box->lastEntry_ < lastCount)
        nowOf_[box->lastEntry_] = entry + 1;
      box->lastStep_ = steps_;
      box->lastEntry_ = entry;
    }
  }
}

// The entries by x, ties in creation order. Boxes move little from one frame to the next, so the
// last step's order, re-sorted by insertion, is nearly right; the newcomers are sorted apart and
// merged in.
void Physics::sortByX() {
  // The boxes' edges are read from an array of their own: with a thousand boxes the entries
  // no longer fit the first-level cache, and the sort would fetch a line for each edge it reads.
  const Span* span = spans_.data();
  auto before = [span](size_t a, size_t b) {
    if (span[a].left != span[b].left) return span[a].left < span[b].left;
    return a < b;
  };
  byX_.clear();
  placed_.assign(entries_.size(), 0);
  for (uint32_t last : lastByX_) {
    const uint32_t now = nowOf_[last];
    if (now == 0) continue;
    placed_[now - 1] = 1;
    byX_.push_back(now - 1);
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
  lastByX_.assign(byX_.begin(), byX_.end());
}

// Sweep and prune along x within horizontal bands: each box is compared only with the boxes of
// its bands after it in x order whose left edge lies before its right edge. A box lies in every
// band its height spans; a pair is found in the band of the higher of the two bottom edges only,
// which both boxes span, so each pair is found once. Bands keep the boxes met along x few as the
// field grows taller; a field smaller than a few boxes is one band.
void Physics::findOverlaps() {
  overlaps_.clear();  // (earlier, later) in creation order
  const size_t n = byX_.size();
  sorted_.resize(n);
  for (size_t p = 0; p < n; ++p) sorted_[p] = spans_[byX_[p]];
  const float low = low_, high = high_, heights = heights_;
  // About kPerBand boxes a band, and a band no lower than twice the mean box.
  constexpr size_t kPerBand = 8, kMostBands = 256;
  size_t count = std::min(std::max<size_t>(n / kPerBand, 1), kMostBands);
  const float span = high - low;
  if (n > 0 && count > 1) {
    const float meanHeight = heights / static_cast<float>(n);
    count = std::min(count, static_cast<size_t>(std::max(span / (2 * meanHeight), 1.0f)));
  }
  if (!(span > 0) || !std::isfinite(span)) count = 1;
  const float scale = count > 1 ? static_cast<float>(count) / span : 0;
  auto bandOf = [&](float y) {
    float at = (y - low) * scale;
    return std::min(static_cast<size_t>(std::max(at, 0.0f)), count - 1);
  };
  // The bands' lists laid out one after another: counted first, then filled in x order.
  firstBand_.resize(n);
  lastBand_.resize(n);
  bandStart_.assign(count + 1, 0);
  for (size_t p = 0; p < n; ++p) {
    const Span& b = sorted_[p];
    const auto first = static_cast<uint32_t>(bandOf(b.bottom));
    const auto last = static_cast<uint32_t>(bandOf(b.top));
    firstBand_[p] = first;
    lastBand_[p] = last;
    for (uint32_t k = first; k <= last; ++k) ++bandStart_[k + 1];
  }
  for (size_t k = 0; k < count; ++k) bandStart_[k + 1] += bandStart_[k];
  bandFill_.assign(bandStart_.begin(), bandStart_.end() - 1);
  bandBoxes_.resize(bandStart_[count]);
  for (size_t p = 0; p < n; ++p)
    for (uint32_t k = firstBand_[p]; k <= lastBand_[p]; ++k)
      bandBoxes_[bandFill_[k]++] = static_cast<uint32_t>(p);
  for (size_t k = 0; k < count; ++k) {
    const uint32_t* band = bandBoxes_.data() + bandStart_[k];
    const size_t size = bandStart_[k + 1] - bandStart_[k];
    for (size_t i = 0; i < size; ++i) {
      const size_t p = band[i];
      const Span& a = sorted_[p];
      for (size_t j = i + 1; j < size && sorted_[band[j]].left < a.right; ++j) {
        const size_t q = band[j];
        const Span& b = sorted_[q];
        if (b.bottom < a.top && a.bottom < b.top && std::max(firstBand_[p], firstBand_[q]) == k)
          overlaps_.push_back(pairKey(byX_[p], byX_[q]));
      }
    }
  }
  std::sort(overlaps_.begin(), overlaps_.end());
}

void Physics::step(World& world) {
  gather(world);
  if (!ignored_.empty()) forgetIgnored();
  sortByX();

  findOverlaps();

  // Deliver the pairs that began touching, one after another. Handlers may switch colliders off,
  // deactivate objects or add ignores; each pair is checked again just before it is delivered.
  // The entries stay valid: objects and components go only at the end of the frame.
  stillTouching_.clear();
  bool delivered = false;
  for (uint64_t pair : overlaps_) {
    const auto i = static_cast<size_t>(pair >> 32), j = static_cast<size_t>(pair & 0xffffffffu);
    Entry& a = entries_[i];
    Entry& b = entries_[j];
    Pair k = key(a.collider->uid(), b.collider->uid());
    if (ignored_.contains(k)) continue;
    if (!canTouch(*a.collider, *a.object) || !canTouch(*b.collider, *b.object)) continue;
    if (!touching_.contains(k)) {
      deliver(*a.object, *b.collider);
      deliver(*b.object, *a.collider);
      delivered = true;
    }
    stillTouching_.emplace_back(i, j);
  }
  // Nothing began and as many pairs touch as at the last step, all of them among its pairs: the
  // same pairs touch, and no handler ran that could have switched one off.
  if (!delivered && stillTouching_.size() == touching_.size()) return;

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
