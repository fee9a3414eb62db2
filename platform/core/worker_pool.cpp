#include "platform/core/worker_pool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <queue>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/core/allocator.h"
#include "platform/core/workers.h"

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#define RR_POOL_FORKS 1
#endif

namespace rr {

using PoolClock = std::chrono::steady_clock;

struct PoolTask::State {
  enum class Phase { Queued, Running, Done };

  State(std::function<void()> j, WorkLane l, std::weak_ptr<WorkerPool::Impl> p)
      : job(std::move(j)), lane(l), pool(std::move(p)) {}

  // Runs the job here unless someone has begun it or called it off; false then.
  bool runIfQueued() {
    std::function<void()> taken;
    {
      std::lock_guard lock(mutex);
      if (phase != Phase::Queued) return false;
      phase = Phase::Running;
      taken = std::move(job);
    }
    std::exception_ptr thrown;
    try {
      taken();
    } catch (...) {
      thrown = std::current_exception();
    }
    // What the job holds goes before anyone learns that it has ended.
    taken = nullptr;
    std::lock_guard lock(mutex);
    failed = thrown;
    phase = Phase::Done;
    ended.notify_all();
    return true;
  }
  // Drops the job if no one has begun it; true then.
  bool dropIfQueued() {
    std::function<void()> dropped;
    std::lock_guard lock(mutex);
    if (phase != Phase::Queued) return false;
    dropped = std::move(job);
    phase = Phase::Done;
    ended.notify_all();
    return true;
  }
  void awaitEnd() {
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return phase == Phase::Done; });
  }

  std::mutex mutex;
  std::condition_variable ended;
  Phase phase = Phase::Queued;
  std::function<void()> job;
  std::exception_ptr failed;
  const WorkLane lane;
  const std::weak_ptr<WorkerPool::Impl> pool;  // for hurry(); the pool may have gone
};

struct WorkerPool::Impl {
  struct Entry {
    PoolClock::time_point due;
    uint64_t order;
    std::shared_ptr<PoolTask::State> task;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return std::tie(a.due, a.order) > std::tie(b.due, b.order);
    }
  };
  struct Lane {
    size_t wanted = 0;
    std::vector<std::thread> threads;
    // Soonest due first, and in the order handed in among those due alike. A task may sit here
    // twice (hurried) or after its end (called off, run by a waiter): it is passed over then.
    std::priority_queue<Entry, std::vector<Entry>, Later> queue;
    std::condition_variable wake;
  };

  explicit Impl(Threads threads) : sizes(threads) {
    lanes[index(WorkLane::Decode)].wanted = threads.decode;
    lanes[index(WorkLane::Durable)].wanted = threads.durable;
  }

  static size_t index(WorkLane lane) { return lane == WorkLane::Decode ? 0 : 1; }

  // With `mutex` held.
  void startIfIdle() {
    if (started) return;
    started = true;
    shareOneAllocatorPool();
    for (Lane& lane : lanes) {
      // A thread that cannot be had leaves its lane's work to the others, or to its callers.
      try {
        while (lane.threads.size() < lane.wanted)
          lane.threads.emplace_back([this, &lane] { serve(lane); });
      } catch (const std::system_error&) {
      }
    }
  }

  // With `mutex` held.
  void push(WorkLane lane, PoolClock::time_point due, std::shared_ptr<PoolTask::State> task) {
    Lane& l = lanes[index(lane)];
    l.queue.push(Entry{due, nextOrder++, std::move(task)});
    l.wake.notify_one();
  }

  void serve(Lane& lane) {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (lane.queue.empty()) {
        lane.wake.wait(lock);
        continue;
      }
      if (const PoolClock::time_point due = lane.queue.top().due; due > PoolClock::now()) {
        lane.wake.wait_until(lock, due);
        continue;
      }
      std::shared_ptr<PoolTask::State> task = lane.queue.top().task;
      lane.queue.pop();
      ++busy;
      lock.unlock();
      task->runIfQueued();
      task.reset();
      lock.lock();
      if (--busy == 0) allIdle.notify_all();
    }
    std::vector<std::function<void()>> ends = threadEnds;
    lock.unlock();
    for (const auto& end : ends) end();
  }

  void stop() {
    std::vector<Entry> dropped;
    {
      std::lock_guard lock(mutex);
      stopping = true;
      for (Lane& lane : lanes) {
        for (; !lane.queue.empty(); lane.queue.pop()) dropped.push_back(lane.queue.top());
        lane.wake.notify_all();
      }
    }
    for (Entry& e : dropped) e.task->dropIfQueued();
    for (Lane& lane : lanes)
      for (std::thread& t : lane.threads) t.join();
  }

#ifdef RR_POOL_FORKS
  // A child of fork() has only the thread that forked: the pool's threads are not there, and its
  // signals and queues are as the parent's threads left them, which no call can undo. The child
  // marks that pool stopped, so that nothing signals its missing threads (a job of the parent's
  // hurried here), keeps it without ever freeing it, and starts one of its own when it first
  // needs one.
  static void startAfreshAfterFork(WorkerPool& pool) {
    static auto* const parents = new std::vector<std::shared_ptr<Impl>>;
    auto fresh = std::make_shared<Impl>(pool.impl_->sizes);
    fresh->threadEnds = pool.impl_->threadEnds;
    pool.impl_->stopping = true;
    // Locked since the fork, by this very thread.
    pool.impl_->mutex.unlock();
    parents->push_back(std::move(pool.impl_));
    pool.impl_ = std::move(fresh);
  }
#endif

  const Threads sizes;
  std::mutex mutex;
  std::array<Lane, 2> lanes;
  // Threads between taking a job and being back under `mutex`; a fork waits for none to be, so
  // that no thread of the pool is inside the allocator (or holds any other lock) as it happens.
  size_t busy = 0;
  std::condition_variable allIdle;
  std::vector<std::function<void()>> threadEnds;
  uint64_t nextOrder = 0;
  bool started = false, stopping = false;
};

namespace {

// Eight threads at most, fewer on a machine with fewer: each thread that allocates gets a pool of
// the allocator's own, and on every core of a large machine a long play grew by tens of
// megabytes, where eight give most of the speed. One of them is kept for the store's checkpoints;
// the thread that waits for a round of decodes takes pieces of it too.
WorkerPool::Threads sharedThreads() {
  constexpr size_t kMost = 8;
  const size_t all = std::min(hardwareThreads(), kMost);
  return {std::max<size_t>(all, 2) - 1, 1};
}

}  // namespace

WorkerPool::WorkerPool(Threads threads) : impl_(std::make_shared<Impl>(threads)) {}

WorkerPool::~WorkerPool() { impl_->stop(); }

WorkerPool& WorkerPool::shared() {
  static WorkerPool pool(sharedThreads());
#ifdef RR_POOL_FORKS
  static const bool watchesForks = [] {
    // The lock is held across fork(), with no job running, so that what the child takes from
    // the pool is whole and no lock a job took (the allocator's among them) is copied held.
    pthread_atfork(
        [] {
          std::unique_lock lock(pool.impl_->mutex);
          pool.impl_->allIdle.wait(lock, [] { return pool.impl_->busy == 0; });
          lock.release();
        },
        [] { pool.impl_->mutex.unlock(); }, [] { Impl::startAfreshAfterFork(pool); });
    return true;
  }();
  (void)watchesForks;
#endif
  return pool;
}

PoolTask WorkerPool::submit(WorkLane lane, std::function<void()> job,
                            std::chrono::milliseconds after) {
  if (workersAvailable()) {
    std::unique_lock lock(impl_->mutex);
    impl_->startIfIdle();
    if (!impl_->lanes[Impl::index(lane)].threads.empty()) {
      auto state = std::make_shared<PoolTask::State>(std::move(job), lane, impl_);
      impl_->push(lane, PoolClock::now() + after, state);
      return PoolTask(std::move(state));
    }
  }
  job();
  return PoolTask();
}

namespace {

// One round of forEach: its pieces, shared by the caller and the jobs that take pieces beside it.
// A job that begins after the last piece was taken touches only this, never the caller's `work`.
struct Round {
  Round(size_t n, const std::function<void(size_t)>& w) : count(n), work(&w) {}

  void takePieces() {
    for (size_t i; (i = next.fetch_add(1)) < count;) {
      std::exception_ptr thrown;
      try {
        (*work)(i);
      } catch (...) {
        thrown = std::current_exception();
      }
      std::lock_guard lock(mutex);
      if (thrown && !failed) failed = thrown;
      if (++ended == count) allEnded.notify_all();
    }
  }
  void awaitPieces() {
    std::unique_lock lock(mutex);
    allEnded.wait(lock, [&] { return ended == count; });
  }

  const size_t count;
  const std::function<void(size_t)>* const work;
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable allEnded;
  size_t ended = 0;
  std::exception_ptr failed;
};

}  // namespace

void WorkerPool::forEach(size_t count, size_t mostThreads,
                         const std::function<void(size_t)>& work) {
  const size_t others =
      workersAvailable() && count > 1
          ? std::min({count, std::max<size_t>(mostThreads, 1), threads(WorkLane::Decode) + 1}) - 1
          : 0;
  if (others == 0) {
    for (size_t i = 0; i < count; ++i) work(i);
    return;
  }
  auto round = std::make_shared<Round>(count, work);
  std::vector<PoolTask> beside;
  beside.reserve(others);
  for (size_t j = 0; j < others; ++j)
    beside.push_back(submit(WorkLane::Decode, [round] { round->takePieces(); }));
  round->takePieces();
  round->awaitPieces();
  // Jobs still queued have nothing left to do.
  beside.clear();
  if (round->failed) std::rethrow_exception(round->failed);
}

void WorkerPool::atThreadEnd(std::function<void()> ends) {
  std::lock_guard lock(impl_->mutex);
  impl_->threadEnds.push_back(std::move(ends));
}

size_t WorkerPool::threads(WorkLane lane) {
  std::lock_guard lock(impl_->mutex);
  impl_->startIfIdle();
  return impl_->lanes[Impl::index(lane)].threads.size();
}

PoolTask& PoolTask::operator=(PoolTask&& other) noexcept {
  if (this != &other) {
    callOff();
    state_ = std::move(other.state_);
  }
  return *this;
}

bool PoolTask::done() const {
  if (!state_) return true;
  std::lock_guard lock(state_->mutex);
  return state_->phase == State::Phase::Done;
}

void PoolTask::wait() {
  if (!state_) return;
  if (!state_->runIfQueued()) state_->awaitEnd();
  std::exception_ptr failed;
  {
    std::lock_guard lock(state_->mutex);
    std::swap(failed, state_->failed);
  }
  if (failed) std::rethrow_exception(failed);
}

void PoolTask::callOff() {
  if (!state_) return;
  if (!state_->dropIfQueued()) state_->awaitEnd();
  state_.reset();
}

void PoolTask::hurry() {
  if (!state_) return;
  std::shared_ptr<WorkerPool::Impl> pool = state_->pool.lock();
  if (!pool) return;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->phase != State::Phase::Queued) return;
  }
  std::lock_guard lock(pool->mutex);
  if (!pool->stopping) pool->push(state_->lane, PoolClock::now(), state_);
}

}  // namespace rr
