// What a test needs to know of the worker pool's lanes: every thread of a lane held busy, with
// jobs queued behind them, and the moment when a lane has finished all it was given.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/worker_pool.h"

namespace rr::test {

// How long a test waits for what must happen at once before it calls it a failure rather than
// hang: far beyond any machine's slowness, and never reached when the code is right.
inline constexpr std::chrono::seconds kHangGuard{60};

// Holds every thread of the lane in a job of its own until release() (or its end), with `queued`
// more jobs waiting behind them; each of those only counts that it ran.
class BusyLane {
 public:
  BusyLane(WorkerPool& pool, WorkLane lane, size_t queued = 0) : go_(released_.get_future()) {
    const size_t threads = pool.threads(lane);
    auto started = std::make_shared<Count>();
    for (size_t t = 0; t < threads; ++t)
      tasks_.push_back(pool.submit(lane, [started, go = go_] {
        started->add();
        go.wait();
      }));
    EXPECT_TRUE(started->reaches(threads)) << "the lane's threads did not all take a job";
    for (size_t q = 0; q < queued; ++q)
      tasks_.push_back(pool.submit(lane, [ran = ran_] { ran->add(); }));
  }
  ~BusyLane() { release(); }
  BusyLane(const BusyLane&) = delete;
  BusyLane& operator=(const BusyLane&) = delete;

  // Lets the lane go, and waits for every job of this hold to end (running here those that no
  // thread has begun yet).
  void release() {
    if (!free_) released_.set_value();
    free_ = true;
    for (PoolTask& task : tasks_) task.wait();
    tasks_.clear();
  }
  // How many of the queued jobs have run.
  size_t ran() const { return ran_->now(); }

 private:
  struct Count {
    void add() {
      std::lock_guard lock(mutex);
      ++n;
      changed.notify_all();
    }
    bool reaches(size_t wanted) {
      std::unique_lock lock(mutex);
      return changed.wait_for(lock, kHangGuard, [&] { return n >= wanted; });
    }
    size_t now() {
      std::lock_guard lock(mutex);
      return n;
    }
    std::mutex mutex;
    std::condition_variable changed;
    size_t n = 0;
  };
  std::promise<void> released_;
  std::shared_future<void> go_;
  bool free_ = false;
  std::shared_ptr<Count> ran_ = std::make_shared<Count>();
  std::vector<PoolTask> tasks_;
};

// Returns once every thread of the lane is in a job handed in after all that came before: each
// earlier job has then ended, or was passed over.
inline void awaitLaneDone(WorkerPool& pool, WorkLane lane) {
  struct Meeting {
    std::mutex mutex;
    std::condition_variable arrived;
    size_t count = 0;
  };
  const size_t threads = pool.threads(lane);
  auto meeting = std::make_shared<Meeting>();
  std::vector<PoolTask> meet;
  for (size_t t = 0; t < threads; ++t)
    meet.push_back(pool.submit(lane, [meeting, threads] {
      std::unique_lock lock(meeting->mutex);
      ++meeting->count;
      meeting->arrived.notify_all();
      meeting->arrived.wait_for(lock, kHangGuard, [&] { return meeting->count >= threads; });
    }));
  std::unique_lock lock(meeting->mutex);
  const bool met =
      meeting->arrived.wait_for(lock, kHangGuard, [&] { return meeting->count >= threads; });
  EXPECT_TRUE(met) << "the lane did not come to its end";
}

}  // namespace rr::test
