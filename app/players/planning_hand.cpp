// The planning players' hand: it puts the finger down on the touch area and drags it by what the
// planner chooses, lifting it and putting it down again at the area's edge, and lets a person
// take over. It plans on the field as the player has taken it in: a reaction time late, and for a
// player less sure than the careful one, with what it does not heed left out and its own place
// misjudged by a wandering error.
#include "app/players/planning_hand.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/players/careful_planner.h"
#include "app/players/person_takeover.h"
#include "platform/core/random.h"

namespace rr {

namespace {

constexpr float kEdgeMargin = 8.0f;  // screen pixels the finger keeps from the touch area's edge
// Frames over which the aim's error drifts to its next value.
constexpr int kWanderFrames = 20;
constexpr float kTwoPi = 6.2831853f;
// Keeps the hand's own draws apart from the planner's seeded tie-break.
constexpr uint64_t kHandSeedSalt = 0x6e6f76696365ull;

Vec2 clampTo(Vec2 p, Vec2 lo, Vec2 hi) {
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

class PlanningHand : public InputSource {
 public:
  PlanningHand(std::unique_ptr<InputSource> inner, uint64_t seed, FieldLookup field,
               const HandTraits& traits)
      : inner_(std::move(inner)),
        traits_(traits),
        seen_(traits.reactionFrames + 1),
        planner_(seed, traits.extraMargin),
        random_(seed ^ kHandSeedSalt),
        errors_(traits.reactionFrames + 1),
        field_(std::move(field)) {}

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
    want = want + wander();
    Vec2 reach{traits_.handStep, traits_.handStep};
    want = clampTo(want, reach * -1.0f, reach);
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

  // What the player has taken in: the field as it was a reaction time ago, each thing carried on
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
    leaveOutUnheeded(now);
    seenView_.roach = seenView_.roach - unseenWander();
    return seenView_;
  }

  // Hazards too far off to be watched, and those that slipped the player's notice.
  void leaveOutUnheeded(const FieldView& now) {
    if (traits_.heedRadius <= 0 && traits_.missOneIn <= 0) return;
    ++frame_;
    const float radius2 = traits_.heedRadius * traits_.heedRadius;
    std::erase_if(seenView_.hazards, [&](const FieldBox& h) {
      Vec2 gap = h.centre - now.roach;
      if (traits_.heedRadius > 0 && gap.x * gap.x + gap.y * gap.y > radius2) return true;
      return missed(h.id);
    });
    // A hazard out of sight for longer than the ring remembers will not be asked about again.
    const auto memory = static_cast<int64_t>(seen_.size()) + 1;
    std::erase_if(noticed_, [&](const auto& e) { return frame_ - e.second.lastAsked > memory; });
  }

  bool missed(uint64_t id) {
    if (traits_.missOneIn <= 0) return false;
    auto [it, fresh] = noticed_.try_emplace(id);
    if (fresh) it->second.missed = random_.range(0, traits_.missOneIn) == 0;
    it->second.lastAsked = frame_;
    return it->second.missed;
  }

  // The finger's error: an offset from the drags meant that drifts from one drawn value to the
  // next, so that each stroke lands about dragError off where it was meant. This frame's share
  // of it goes into the finger's move.
  Vec2 wander() {
    if (traits_.dragError <= 0) return {};
    if (wanderLeft_ == 0) {
      const float angle = random_.rangeFloat(0.0f, kTwoPi);
      const float size = traits_.dragError * random_.rangeFloat(0.5f, 1.5f);
      errorGoal_ = {size * std::cos(angle), size * std::sin(angle)};
      wanderLeft_ = kWanderFrames;
    }
    const Vec2 step = (errorGoal_ - error_) * (1.0f / static_cast<float>(wanderLeft_));
    error_ = error_ + step;
    --wanderLeft_;
    errors_[errorsAt_] = error_;
    errorsAt_ = (errorsAt_ + 1) % errors_.size();
    return step;
  }

  // What the finger's error has moved the cockroach by in the reaction time: the player knows
  // where its drags were meant to take the cockroach, and sees where they did take it only that
  // late. (The oldest of the ring is the error a reaction time ago.)
  Vec2 unseenWander() const {
    if (traits_.dragError <= 0) return {};
    const Vec2 newest = errors_[(errorsAt_ + errors_.size() - 1) % errors_.size()];
    return newest - errors_[errorsAt_];
  }

  struct Noticed {
    bool missed = false;
    int64_t lastAsked = 0;
  };

  std::unique_ptr<InputSource> inner_;
  HandTraits traits_;
  std::vector<std::vector<FieldBox>> seen_;
  size_t seenFirst_ = 0, seenCount_ = 0;
  FieldView seenView_;
  CarefulPlanner planner_;
  Random random_;
  std::unordered_map<uint64_t, Noticed> noticed_;
  int64_t frame_ = 0;
  Vec2 error_, errorGoal_;
  int wanderLeft_ = 0;
  std::vector<Vec2> errors_;  // the finger's error over the reaction time, a ring
  size_t errorsAt_ = 0;
  FieldLookup field_;
  PersonTakeover takeover_;
  Vec2 position_;
  bool held_ = false;
  bool justAnchored_ = false;
};

}  // namespace

std::unique_ptr<InputSource> makePlanningHand(std::unique_ptr<InputSource> inner, uint64_t seed,
                                              FieldLookup field, const HandTraits& traits) {
  return std::make_unique<PlanningHand>(std::move(inner), seed, std::move(field), traits);
}

}  // namespace rr
