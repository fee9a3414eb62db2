// The built-in player: it holds the pointer down over the picture area and drags it row by row,
// up the picture and back down again, firing all the while (a held pointer fires). The cockroach
// follows the drag, not the pointer's position, and stops at its bounds, so each full-width row
// lines it up with the side of its area again, and each pass up or down with its top or bottom,
// wherever it started. When the pointer reaches the edge of the area, the finger is lifted and
// put down again on the other side, as a person does on a small screen.
#include "app/players/sweep_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/players/person_takeover.h"
#include "platform/core/random.h"

namespace rr {

namespace {

constexpr float kReferenceWidth = 720.0f;  // canvas units across the screen
constexpr float kAreaHalf = 320.0f;        // half the picture area, canvas units
constexpr float kEdgeMargin = 8.0f;        // screen pixels kept from the area's edge
constexpr float kStep = 5.0f;              // pixels of drag per frame: an unhurried hand
constexpr float kRowLength = 700.0f;       // longer than the area is wide, to reach its side
constexpr int kRowsPerPass = 22;           // enough rows to go from the bottom to the top
constexpr int kStartDelay = 40;            // frames before the first touch (the walk-in)

class AutoplayInput : public InputSource {
 public:
  AutoplayInput(std::unique_ptr<InputSource> inner, int screenW, int screenH, uint64_t seed)
      : inner_(std::move(inner)), random_(seed) {
    float scale = screenW > 0 ? static_cast<float>(screenW) / kReferenceWidth : 1.0f;
    float half = std::max(kAreaHalf * scale - kEdgeMargin, kStep * 2);
    centre_ = {static_cast<float>(screenW) * 0.5f, static_cast<float>(screenH) * 0.5f};
    lo_ = {centre_.x - half, centre_.y - half};
    hi_ = {centre_.x + half, centre_.y + half};
    // Seeded variety: which way the first row runs, and the spacing of the rows (the brush is
    // 40 units tall, so rows 28 to 34 apart always overlap).
    rowDirection_ = random_.range(0, 2) == 0 ? 1.0f : -1.0f;
    rowSpacing_ = static_cast<float>(random_.range(28, 35));
    reentry_ = centre_;
    startRow();
  }

  void poll(int frame, RawInput& raw) override {
    if (inner_) inner_->poll(frame, raw);
    if (takeover_.personHas(raw, held_)) return;
    step(frame);
    raw.mouseHeld = held_;
    raw.mousePosition = position_;
  }

 private:
  void step(int frame) {
    if (frame < kStartDelay) {
      held_ = false;
      return;
    }
    if (!held_) {
      // Put the finger down; this frame anchors the drag and moves nothing.
      position_ = reentry_;
      held_ = true;
      return;
    }
    Vec2 d{std::clamp(remaining_.x, -kStep, kStep), std::clamp(remaining_.y, -kStep, kStep)};
    Vec2 next = position_ + d;
    if (next.x < lo_.x || next.x > hi_.x || next.y < lo_.y || next.y > hi_.y) {
      // Lift the finger here and come back on the far side of the area.
      held_ = false;
      reentry_ = position_;
      if (next.x < lo_.x) reentry_.x = hi_.x;
      if (next.x > hi_.x) reentry_.x = lo_.x;
      if (next.y < lo_.y) reentry_.y = hi_.y;
      if (next.y > hi_.y) reentry_.y = lo_.y;
      return;
    }
    position_ = next;
    remaining_ = remaining_ - d;
    if (std::fabs(remaining_.x) < 1e-3f && std::fabs(remaining_.y) < 1e-3f) nextSegment();
  }

  void startRow() {
    remaining_ = {rowDirection_ * kRowLength, 0};
    inRow_ = true;
  }

  void nextSegment() {
    if (inRow_) {
      // Between rows: one row spacing up (or down on the way back).
      rowDirection_ = -rowDirection_;
      if (++rowsDone_ >= kRowsPerPass) {
        rowsDone_ = 0;
        passDirection_ = -passDirection_;
      }
      remaining_ = {0, passDirection_ * rowSpacing_};
      inRow_ = false;
    } else {
      startRow();
    }
  }

  std::unique_ptr<InputSource> inner_;
  Random random_;
  Vec2 centre_, lo_, hi_;
  Vec2 position_;
  Vec2 reentry_;
  Vec2 remaining_;
  bool held_ = false;
  PersonTakeover takeover_;
  bool inRow_ = true;
  float rowDirection_ = 1.0f;
  float passDirection_ = 1.0f;
  float rowSpacing_ = 32.0f;
  int rowsDone_ = 0;
};

}  // namespace

std::unique_ptr<InputSource> makeAutoplay(std::unique_ptr<InputSource> inner, int screenWidth,
                                          int screenHeight, uint64_t seed) {
  return std::make_unique<AutoplayInput>(std::move(inner), screenWidth, screenHeight, seed);
}

}  // namespace rr
