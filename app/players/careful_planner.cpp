// The careful player's choice of drag: each frame it tries a few dozen steady drags (every
// direction at full, half and no speed) and follows each one a second ahead against everything
// that would hurt, each moving on as it is heading. A drag that meets something soon costs much,
// one that meets it late costs less, and among the safe ones the drag that comes closest to the
// goal wins: a healing item when hurt, else the covered cell of the picture nearest to it.
#include "app/players/careful_planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/random.h"

namespace rr {

namespace {

constexpr float kHandStep = 12.0f;   // field units a frame that a quick hand drags at most
constexpr int kGoalLookAhead = 6;    // frames after which the distance to the goal is measured
constexpr float kDangerWeight = 100.0f;
constexpr std::array<float, 5> kFractions{-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};

// Room kept from what comes: the further ahead, the less sure its way is.
constexpr float kMarginNow = 2.0f;
constexpr float kMarginPerFrame = 0.15f;
float margin(int t, float extra) {
  return (kMarginNow + extra) + kMarginPerFrame * static_cast<float>(t);
}

// Times in [t0, t1] at which a + b t lies within -(w + c t) .. (w + c t), as [lo, hi].
bool within(float a, float b, float w, float c, float t0, float t1, float& lo, float& hi) {
  lo = t0;
  hi = t1;
  // a + b t < w + c t  and  a + b t > -w - c t
  auto clip = [&](float k, float m) {  // k t < m
    if (std::fabs(k) < 1e-9f) return m > 0;
    if (k > 0)
      hi = std::min(hi, m / k);
    else
      lo = std::max(lo, m / k);
    return lo <= hi;
  };
  return clip(b - c, w - a) && clip(-b - c, w + a);
}

// The cockroach's way under a steady drag `v`, stopped by its bounds: cut where an axis reaches
// its bound, on each piece it moves in a straight line, start + vel * t for t in [t0, t1].
struct Piece {
  float t0, t1;
  Vec2 start, vel;
};
struct Way {
  Piece pieces[3];
  int count = 0;
};

Way wayOf(const FieldView& view, Vec2 v, int horizon) {
  float end = static_cast<float>(horizon);
  auto boundTime = [&](float p, float vel, float lo, float hi) {
    if (vel > 0) return (hi - p) / vel;
    if (vel < 0) return (lo - p) / vel;
    return end;
  };
  float tx = std::clamp(boundTime(view.roach.x, v.x, view.lo.x, view.hi.x), 0.0f, end);
  float ty = std::clamp(boundTime(view.roach.y, v.y, view.lo.y, view.hi.y), 0.0f, end);
  float cuts[4] = {0.0f, std::min(tx, ty), std::max(tx, ty), end};
  Way way;
  for (int i = 0; i < 3; ++i) {
    float t0 = std::max(cuts[i], 1.0f), t1 = cuts[i + 1];
    if (t0 > t1) continue;
    float mid = 0.5f * (cuts[i] + cuts[i + 1]);
    Vec2 vel{mid < tx ? v.x : 0.0f, mid < ty ? v.y : 0.0f};
    Vec2 at0 = view.roach + Vec2{v.x * std::min(cuts[i], tx), v.y * std::min(cuts[i], ty)};
    way.pieces[way.count++] = Piece{t0, t1, at0 - vel * cuts[i], vel};
  }
  return way;
}

// The first frame in 1..horizon at which the cockroach on `way` meets `h`, or 0. On each piece
// both move in straight lines, so each piece is solved at once.
int firstContact(const FieldView& view, const Way& way, const FieldBox& h, float extra) {
  const float now = kMarginNow + extra;
  Vec2 w{view.roachHalf.x + h.half.x + now, view.roachHalf.y + h.half.y + now};
  for (int i = 0; i < way.count; ++i) {
    const Piece& p = way.pieces[i];
    Vec2 a = h.centre - p.start, b = h.velocity - p.vel;
    float lx, hx, ly, hy;
    if (!within(a.x, b.x, w.x, kMarginPerFrame, p.t0, p.t1, lx, hx)) continue;
    if (!within(a.y, b.y, w.y, kMarginPerFrame, p.t0, p.t1, ly, hy)) continue;
    float lo = std::max(lx, ly), hi = std::min(hx, hy);
    if (lo > hi) continue;
    // Whole frames only: the first one inside the interval.
    float first = std::ceil(lo);
    if (first <= hi) return static_cast<int>(first);
  }
  return 0;
}

Vec2 clampTo(Vec2 p, Vec2 lo, Vec2 hi) {
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The seeded tie-break between cells of the picture at the same distance.
bool seededPreferUp(uint64_t seed) {
  Random random(seed);
  return random.range(0, 2) == 0;
}

}  // namespace

CarefulPlanner::CarefulPlanner(uint64_t seed, float extraMargin)
    : extraMargin_(extraMargin), uncover_(seededPreferUp(seed)) {}

Vec2 CarefulPlanner::plan(const FieldView& view) {
  Vec2 step{std::min(view.maxStep.x, kHandStep), std::min(view.maxStep.y, kHandStep)};
  Vec2 goal = goalFor(view);

  // Only what can reach the cockroach within the horizon, whichever way it goes.
  near_.clear();
  for (const FieldBox& h : view.hazards) {
    float reach = static_cast<float>(kHorizon);
    Vec2 gap = h.centre - view.roach;
    float rx = (std::fabs(h.velocity.x) + step.x) * reach + h.half.x + view.roachHalf.x +
               margin(kHorizon, extraMargin_);
    float ry = (std::fabs(h.velocity.y) + step.y) * reach + h.half.y + view.roachHalf.y +
               margin(kHorizon, extraMargin_);
    if (std::fabs(gap.x) < rx && std::fabs(gap.y) < ry) near_.push_back(&h);
  }

  // Steady drags every way at full, half and no speed, and the one step that lands on the goal.
  std::array<Vec2, kDrags> drags;
  size_t n = 0;
  for (float fy : kFractions)
    for (float fx : kFractions) drags[n++] = {fx * step.x, fy * step.y};
  Vec2 toGoal = goal - view.roach;
  drags[n] = {std::clamp(toGoal.x, -step.x, step.x), std::clamp(toGoal.y, -step.y, step.y)};

  // How near each drag brings the cockroach to the goal: after one frame, and after a few. That
  // is a drag's whole cost when nothing is in its way, and danger only adds to it.
  std::array<float, kDrags> nearness, toAhead, toNext;
  for (size_t i = 0; i < kDrags; ++i) {
    Vec2 next = clampTo(view.roach + drags[i], view.lo, view.hi);
    Vec2 ahead =
        clampTo(view.roach + drags[i] * static_cast<float>(kGoalLookAhead), view.lo, view.hi);
    toAhead[i] = length(goal - ahead);
    toNext[i] = length(goal - next);
    nearness[i] = toAhead[i] + toNext[i];
  }
  // The choice is the cheapest drag, the first in the list among equals. The drags are weighed
  // from the nearest on, so that once one is cheaper than the nearness of the rest, they cannot
  // beat it and are left unweighed.
  std::array<bool, kDrags> weighed{};
  auto nextToWeigh = [&] {
    int pick = -1;
    for (size_t i = 0; i < kDrags; ++i)
      if (!weighed[i] && (pick < 0 || nearness[i] < nearness[static_cast<size_t>(pick)]))
        pick = static_cast<int>(i);
    return pick;
  };
  int best = -1;
  float bestCost = std::numeric_limits<float>::infinity();
  auto beaten = [&](float cost, int i) {  // a drag of at least `cost` cannot win
    return cost > bestCost || (cost == bestCost && i > best);
  };
  for (int i = nextToWeigh(); i >= 0; i = nextToWeigh()) {
    const size_t at = static_cast<size_t>(i);
    weighed[at] = true;
    if (beaten(nearness[at], i)) break;  // so are the ones after it
    Vec2 v = drags[at];
    auto costOf = [&](float danger) { return danger * kDangerWeight + toAhead[at] + toNext[at]; };
    float danger = 0;
    bool out = false;
    const Way way = wayOf(view, v, kHorizon);
    for (const FieldBox* h : near_) {
      if (int t = firstContact(view, way, *h, extraMargin_)) {
        float soon = static_cast<float>(kHorizon + 1 - t);
        danger += soon * soon;
        if (beaten(costOf(danger), i)) {
          out = true;
          break;
        }
      }
    }
    if (out) continue;
    float cost = costOf(danger);
    if (cost < bestCost || (cost == bestCost && i < best)) {
      bestCost = cost;
      best = i;
    }
  }
  // The step actually taken, so that the finger and the cockroach stay in step at the bounds.
  Vec2 chosen = best >= 0 ? drags[static_cast<size_t>(best)] : Vec2{};
  return clampTo(view.roach + chosen, view.lo, view.hi) - view.roach;
}

Vec2 CarefulPlanner::goalFor(const FieldView& view) {
  if (view.hp < view.maxHp && !view.heals.empty()) {
    const Vec2* nearest = &view.heals.front();
    for (const Vec2& h : view.heals)
      if (length(h - view.roach) < length(*nearest - view.roach)) nearest = &h;
    return *nearest;
  }
  return uncover_.next(view);
}

}  // namespace rr
