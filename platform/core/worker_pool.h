// The program's worker threads: one pool, started on its first job and ended with the process,
// whose threads are kept for every later job. Its threads serve one of two lanes, so that the
// work a save may wait for never queues behind a scene's decodes.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace rr {

enum class WorkLane {
  Decode,   // pictures, pictures decoded ahead, sound clips: many jobs, each up to tens of ms
  Durable,  // the settings store's checkpoints: few, and the game's thread may wait for one
};

class WorkerPool;

// A job handed to the pool, held by the one who must know it has ended before the objects it
// touches go. Dropping the handle calls the job off when no thread has begun it yet, and waits
// for its end when one has, so that no job outlives what it works on.
class PoolTask {
 public:
  PoolTask() = default;  // no job: done() from the start
  ~PoolTask() { callOff(); }
  PoolTask(PoolTask&& other) noexcept = default;
  // Calls off (or waits for) the job held until now.
  PoolTask& operator=(PoolTask&& other) noexcept;
  PoolTask(const PoolTask&) = delete;
  PoolTask& operator=(const PoolTask&) = delete;

  // The job has ended, or was called off.
  bool done() const;
  // Runs the job on this thread when no thread of the pool has begun it yet (there is no point
  // in waiting for one), or else waits for its end. An exception that the job threw is thrown
  // again here.
  void wait();
  // Drops the job when no thread has begun it yet, or else waits for its end.
  void callOff();
  // A job queued for later is due now.
  void hurry();

 private:
  friend class WorkerPool;
  struct State;
  explicit PoolTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class WorkerPool {
 public:
  struct Threads {
    size_t decode = 1;
    size_t durable = 1;
  };
  // Its threads start with its first job.
  explicit WorkerPool(Threads threads);
  // Calls off what is still queued, waits for what runs, and ends the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The process's pool, which every part of the engine hands its jobs to.
  static WorkerPool& shared();

  // Runs `job` on a thread of the lane, no sooner than `after` from now. Where the build has no
  // threads, or the lane could get none, it runs here before returning.
  PoolTask submit(WorkLane lane, std::function<void()> job,
                  std::chrono::milliseconds after = std::chrono::milliseconds(0));
  // Calls work(i) once for every i below `count`, on this thread and on up to `mostThreads` - 1
  // threads of the decode lane, all ended before it returns; in turn on this thread where the
  // build has no threads. Each call must touch only what belongs to its own i. An exception from
  // a call is thrown again here once every call has ended (the first one, when several throw).
  // A job of the pool may call it too: its own thread takes pieces while it waits.
  void forEach(size_t count, size_t mostThreads, const std::function<void(size_t)>& work);

  // Runs `ends` on each thread of the pool as that thread ends, after its last job: where a
  // library frees what it kept for the thread. Each caller adds its call once.
  void atThreadEnd(std::function<void()> ends);
  // The threads that serve the lane (starting the pool if it has not started).
  size_t threads(WorkLane lane);

 private:
  friend class PoolTask;
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace rr
