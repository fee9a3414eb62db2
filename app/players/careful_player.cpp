// The careful player's hand: it puts the finger down on the touch area and drags it by what the
// planner chooses, lifting it and putting it down again at the area's edge, and lets a person
// take over. It plans on the field as a person has taken it in, a reaction time late.
#include "app/players/careful_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "app/players/careful_planner.h"
#include "app/players/person_takeover.h"

namespace rr {

namespace {

constexpr size_t kReactionFrames = 8;  // a fifth of a second before what appears is acted on
constexpr float kEdgeMargin = 8.0f;  // screen pixels the finger keeps from the touch area's edge

Vec2 clampTo(Vec2 p, Vec2 lo, Vec2 hi) {
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

class CarefulInput : public InputSource {
 public:
  CarefulInput(std::unique_ptr<InputSource> inner, uint64_t seed, FieldLookup field)
      : inner_(std::move(inner)), planner_(seed), field_(std::move(field)) {}

  void poll(int frame, RawInput& raw) override {
    if (inner_) inner_->poll(frame, raw);
    if (takeover_.personHas(raw, held_)) return;
    step();
    raw.mouseHeld = held_;
    raw.mousePosition = position_;
  }

 private:
  void step() {
    const FieldView* field = field_ ? field_() : nullptr;
    if (!field) {
      held_ = false;
      return;
    }
    const FieldView& view = *field;
    if (!view.inPlay) seenCount_ = 0;
    if (!view.inPlay || view.touchArea.w <= 2 * kEdgeMargin || view.touchArea.h <= 2 * kEdgeMargin) {
      held_ = false;
      return;
    }
    RectF box{view.touchArea.x + kEdgeMargin, view.touchArea.y + kEdgeMargin,
              view.touchArea.w - 2 * kEdgeMargin, view.touchArea.h - 2 * kEdgeMargin};
    Vec2 boxLo{box.x, box.y}, boxHi{box.x + box.w, box.y + box.h};
    if (!held_) {
      // Put the finger down where it has as much room to each side, in proportion, as the
      // cockroach has in its bounds; this frame anchors the drag and moves nothing.
      Vec2 range = view.hi - view.lo;
      Vec2 share{range.x > 0 ? (view.roach.x - view.lo.x) / range.x : 0.5f,
                 range.y > 0 ? (view.roach.y - view.lo.y) / range.y : 0.5f};
      position_ = clampTo({box.x + share.x * box.w, box.y + share.y * box.h}, boxLo, boxHi);
      held_ = true;
      justAnchored_ = true;
      return;
    }
    // The drag is applied to the field unscaled: a pixel of finger is a unit of field. At the
    // edge of the touch area the finger is lifted and put down again, unless it has just been.
    Vec2 want = planner_.plan(asSeen(view));
    Vec2 next = clampTo(position_ + want, boxLo, boxHi);
    Vec2 moved = next - position_;
    bool blocked = std::fabs(moved.x) < 0.5f * std::fabs(want.x) ||
                   std::fabs(moved.y) < 0.5f * std::fabs(want.y);
    if (blocked && !justAnchored_) {
      held_ = false;
      return;
    }
    justAnchored_ = false;
    position_ = next;
  }

  // What a person has taken in: the field as it was a reaction time ago, each thing carried on
  // along its heading since. A shot fired in the last moment is not seen yet. The hazards of the
  // last frames are kept in a ring that keeps its room.
  const FieldView& asSeen(const FieldView& now) {
    if (seenCount_ == seen_.size()) {
      seenFirst_ = (seenFirst_ + 1) % seen_.size();
      --seenCount_;
    }
    seen_[(seenFirst_ + seenCount_) % seen_.size()] = now.hazards;
    ++seenCount_;
    seenView_ = now;
    seenView_.hazards = seen_[seenFirst_];
    auto late = static_cast<float>(seenCount_ - 1);
    for (FieldBox& h : seenView_.hazards) h.centre = h.centre + h.velocity * late;
    return seenView_;
  }

  std::unique_ptr<InputSource> inner_;
  std::array<std::vector<FieldBox>, kReactionFrames + 1> seen_;
  size_t seenFirst_ = 0, seenCount_ = 0;
  FieldView seenView_;
  CarefulPlanner planner_;
  FieldLookup field_;
  PersonTakeover takeover_;
  Vec2 position_;
  bool held_ = false;
  bool justAnchored_ = false;
};

}  // namespace

std::unique_ptr<InputSource> makeCarefulAutoplay(std::unique_ptr<InputSource> inner,
                                                 uint64_t seed, FieldLookup field) {
  return std::make_unique<CarefulInput>(std::move(inner), seed, std::move(field));
}

}  // namespace rr
