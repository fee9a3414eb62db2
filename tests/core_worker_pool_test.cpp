// The worker pool's lanes and the handles of its jobs: a durable job never queues behind decodes,
// a job no thread has begun runs on whoever waits for it or is dropped when called off, a job
// that runs is waited for, and a pool that ends drops what is queued and ends each thread once.
#include "platform/core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/busy_lane.h"

namespace rr {
namespace {

constexpr WorkerPool::Threads kThreads{.decode = 2, .durable = 1};
constexpr std::chrono::hours kMuchLater{1};

bool endsInTime(std::future<void>& f) {
  return f.wait_for(test::kHangGuard) == std::future_status::ready;
}

TEST(PoolLanes, ADurableJobBeginsWhileFiftyDecodesWaitBehindBusyThreads) {
  WorkerPool pool(kThreads);
  test::BusyLane decodes(pool, WorkLane::Decode, 50);
  std::promise<void> began;
  PoolTask checkpoint = pool.submit(WorkLane::Durable, [&] { began.set_value(); });
  std::future<void> f = began.get_future();
  EXPECT_TRUE(endsInTime(f)) << "the durable job waited for the decodes";
  EXPECT_EQ(decodes.ran(), 0u);
  decodes.release();
  EXPECT_EQ(decodes.ran(), 50u);
}

TEST(PoolLanes, ALaneWithoutThreadsRunsItsJobsOnTheCallerBeforeReturning) {
  WorkerPool pool({.decode = 0, .durable = 0});
  for (WorkLane lane : {WorkLane::Decode, WorkLane::Durable}) {
    std::thread::id ranOn;
    PoolTask task = pool.submit(lane, [&] { ranOn = std::this_thread::get_id(); }, kMuchLater);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(task.done());
  }
  std::vector<std::thread::id> pieces(10);
  pool.forEach(pieces.size(), 8, [&](size_t i) { pieces[i] = std::this_thread::get_id(); });
  for (std::thread::id id : pieces) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(PoolTasks, WaitingForAJobNoThreadHasBegunRunsItOnTheWaiter) {
  WorkerPool pool(kThreads);
  test::BusyLane decodes(pool, WorkLane::Decode);
  std::thread::id ranOn;
  PoolTask task = pool.submit(WorkLane::Decode, [&] { ranOn = std::this_thread::get_id(); });
  EXPECT_FALSE(task.done());
  task.wait();
  EXPECT_TRUE(task.done());
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(PoolTasks, CallingOffAJobNoThreadHasBegunDropsItAndWhatItHolds) {
  WorkerPool pool(kThreads);
  std::atomic<int> runs{0};
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  {
    test::BusyLane decodes(pool, WorkLane::Decode);
    PoolTask task = pool.submit(WorkLane::Decode, [&runs, held = std::move(held)] { ++runs; });
    task.callOff();
    EXPECT_TRUE(task.done());
    EXPECT_TRUE(watch.expired());
  }
  test::awaitLaneDone(pool, WorkLane::Decode);
  EXPECT_EQ(runs.load(), 0);
}

// The handle of a job that runs is dropped on another thread while the job is held: that thread
// must not go on before the job has ended.
TEST(PoolTasks, DroppingTheHandleOfARunningJobWaitsForItsEnd) {
  WorkerPool pool(kThreads);
  std::promise<void> began, release;
  std::atomic<bool> ended{false};
  auto task = std::make_unique<PoolTask>(pool.submit(WorkLane::Decode, [&] {
    began.set_value();
    release.get_future().wait();
    ended = true;
  }));
  began.get_future().wait();
  std::promise<void> dropping;
  auto dropped = std::async(std::launch::async, [&] {
    dropping.set_value();
    task.reset();
    return ended.load();
  });
  dropping.get_future().wait();
  release.set_value();
  EXPECT_TRUE(dropped.get()) << "the handle went before its job had ended";
}

TEST(PoolTasks, AJobQueuedForLaterRunsOnceHurried) {
  WorkerPool pool(kThreads);
  std::promise<void> ran;
  PoolTask task = pool.submit(WorkLane::Durable, [&] { ran.set_value(); }, kMuchLater);
  task.hurry();
  std::future<void> f = ran.get_future();
  EXPECT_TRUE(endsInTime(f));
}

TEST(PoolTasks, WaitingThrowsWhatTheJobThrew) {
  WorkerPool pool(kThreads);
  PoolTask task = pool.submit(WorkLane::Decode, [] { throw std::runtime_error("no such file"); });
  EXPECT_THROW(task.wait(), std::runtime_error);
}

// A job due much later, still queued as the pool ends, is dropped rather than waited for; each
// thread is told of its end once. The job's handle outlives the pool.
TEST(PoolEnd, DropsWhatIsQueuedAndEndsEachThreadOnce) {
  std::atomic<int> runs{0}, threadEnds{0};
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  PoolTask later;
  {
    WorkerPool pool(kThreads);
    pool.atThreadEnd([&] { ++threadEnds; });
    later = pool.submit(WorkLane::Durable, [&runs, held = std::move(held)] { ++runs; }, kMuchLater);
  }
  EXPECT_TRUE(later.done());
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(runs.load(), 0);
  EXPECT_EQ(threadEnds.load(), static_cast<int>(kThreads.decode + kThreads.durable));
}

}  // namespace
}  // namespace rr
