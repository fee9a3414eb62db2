// Routines: C++ coroutines that wait a number of seconds or one frame and are resumed by the
// engine in step 4 of the frame. A routine belongs to an object and ends with it.
//
//   Routine LoadPhoto() { co_await WaitSeconds{1.0f}; ... }
//   context().routines().start(object(), LoadPhoto());
#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/coroutine.h"

namespace rr {

class SceneObject;
class World;

class Routine {
 public:
  struct promise_type {
    // Resumed once the routine clock has reached wakeAt and the frame counter wakeFrame; every
    // wait lasts at least until the next frame.
    double wakeAt = 0;
    int64_t wakeFrame = 0;
    double* clock = nullptr;
    const int64_t* frame = nullptr;
    Routine get_return_object() {
      return Routine{coroutine_handle<promise_type>::from_promise(*this)};
    }
    suspend_always initial_suspend() noexcept { return {}; }
    suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }
  bool done() const { return !h_ || h_.done(); }
  coroutine_handle<promise_type> handle() const { return h_; }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  coroutine_handle<promise_type> h_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    // Whole microseconds: a float such as 0.1f lies a little above 0.1, which would otherwise
    // cost a whole extra frame when the frame times add up to exactly 0.1 s.
    double wait = seconds > 0 ? std::round(static_cast<double>(seconds) * 1e6) / 1e6 : 0.0;
    p.wakeAt = *p.clock + wait;
    p.wakeFrame = *p.frame + 1;
  }
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.wakeAt = *p.clock;
    p.wakeFrame = *p.frame + 1;
  }
  void await_resume() const noexcept {}
};

class Routines {
 public:
  // Runs the routine's first step at once, inside this call; it is resumed later by resume().
  void start(SceneObject& owner, Routine routine);
  // Step 4 of the frame: resumes every routine whose wait is over, then moves the routine clock on
  // by this frame's time and the frame counter by one. So a wait of one frame started during a
  // frame ends in the next frame, and a wait of 1 s at 1/40 s a frame ends 40 frames later.
  // Routines whose object is gone or has been asked to go are dropped, unresumed. Routines started
  // during this call wait for the next frame.
  void resume(World& world, double deltaSeconds);
  size_t count() const { return items_.size(); }

 private:
  struct Item {
    uint64_t owner;
    Routine routine;
  };
  double clock_ = 0;
  int64_t frame_ = 0;
  std::vector<Item> items_;
};

}  // namespace rr
