#include "app/autoplay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"

namespace rr {

namespace {

// Drags the pointer as a patient person would: first well down and to the left, so the cockroach
// rests against its lower-left bounds, then back and forth in rows over the picture. The drag is
// the only thing it knows of the game: the cockroach follows the pointer's motion, a few units a
// frame, and stops at its bounds.
class Autoplay : public InputSource {
 public:
  Autoplay(std::unique_ptr<InputSource> inner, int screenW, int screenH, uint64_t seed)
      : inner_(std::move(inner)), w_(screenW), h_(screenH), rng_(seed) {}

  void poll(int frame, RawInput& raw) override {
    if (inner_) inner_->poll(frame, raw);
    // A person at the controls takes over from the built-in player.
    if (raw.mouseHeld || !raw.touches.empty()) return;
    step();
    raw.mouseHeld = held_;
    raw.mousePosition = pointer_;
  }

 private:
  static constexpr float kStep = 4.5f;   // a little under the cockroach's cap per frame
  static constexpr float kRow = 28.0f;   // rows overlap: the brush is wider than this
  static constexpr float kWidth = 700;   // more than the picture, so each row reaches the bounds
  static constexpr float kHeight = 700;

  void step() {
    if (!held_) {
      // Press in the middle of the screen; the press itself moves nothing.
      pointer_ = {w_ * 0.5f, h_ * 0.5f};
      held_ = true;
      phase_ = Phase::ToCorner;
      left_ = kWidth * 1.2f;
      return;
    }
    switch (phase_) {
      case Phase::ToCorner:
        move(-kStep, -kStep);
        if ((left_ -= kStep) <= 0) start(Phase::Right, kWidth);
        break;
      case Phase::Right:
      case Phase::Left:
        move(phase_ == Phase::Right ? kStep : -kStep, 0);
        if ((left_ -= kStep) <= 0) {
          next_ = phase_ == Phase::Right ? Phase::Left : Phase::Right;
          start(Phase::Up, kRow);
        }
        break;
      case Phase::Up:
        move(0, kStep * up_);
        if ((left_ -= kStep) <= 0) {
          rowsLeft_ -= 1;
          if (rowsLeft_ <= 0) {
            // Sweep the other way, shifted by half a row so the rows of both passes interleave.
            up_ = -up_;
            rowsLeft_ = static_cast<int>(kHeight / kRow);
            start(Phase::Up, kRow * 0.5f + rng_.rangeFloat(0, 4));
            next_ = next_ == Phase::Right ? Phase::Left : Phase::Right;
            return;
          }
          start(next_, kWidth);
        }
        break;
    }
  }

  enum class Phase { ToCorner, Right, Left, Up };

  void start(Phase p, float distance) {
    phase_ = p;
    left_ = distance;
  }

  // Keeps the pointer on the screen by lifting and pressing again when it nears an edge.
  void move(float dx, float dy) {
    pointer_.x += dx;
    pointer_.y += dy;
    if (pointer_.x < 8 || pointer_.x > w_ - 8 || pointer_.y < 8 || pointer_.y > h_ - 8) {
      pointer_ = {w_ * 0.5f, h_ * 0.5f};
      held_ = false;  // released this frame; pressed again in the middle next frame
      resume_ = true;
    }
  }

  std::unique_ptr<InputSource> inner_;
  float w_, h_;
  Random rng_;
  bool held_ = false;
  bool resume_ = false;
  Vec2 pointer_;
  Phase phase_ = Phase::ToCorner;
  Phase next_ = Phase::Right;
  float left_ = 0;
  float up_ = 1;
  int rowsLeft_ = static_cast<int>(kHeight / kRow);
};

}  // namespace

std::unique_ptr<InputSource> makeAutoplay(std::unique_ptr<InputSource> inner, int screenWidth,
                                          int screenHeight, uint64_t seed) {
  return std::make_unique<Autoplay>(std::move(inner), screenWidth, screenHeight, seed);
}

}  // namespace rr
