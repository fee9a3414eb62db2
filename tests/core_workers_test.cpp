// Work spread over the pool's threads: every piece is done exactly once, whatever the count of
// pieces and of threads, on the caller and the pool's own threads only, side by side; a piece
// that throws is told to the caller only once every piece has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/worker_pool.h"
#include "tests/support/busy_lane.h"

namespace rr {
namespace {

constexpr WorkerPool::Threads kThreads{.decode = 3, .durable = 1};

struct WorkersCase {
  const char* name;
  size_t count;
  size_t threads;
};

class Workers : public ::testing::TestWithParam<WorkersCase> {};

// Two rounds on one pool: every piece done once in each, each round on at most the threads asked
// for (the caller among them), and no thread but the caller and the pool's, which are told of
// their end once each, on themselves, as the pool ends.
TEST_P(Workers, DoEveryPieceOnceOnThePoolsThreads) {
  const WorkersCase& c = GetParam();
  std::vector<std::atomic<int>> done(c.count);
  std::mutex mutex;
  std::vector<std::set<std::thread::id>> ran(2);
  std::vector<std::thread::id> ended;
  {
    WorkerPool pool(kThreads);
    pool.atThreadEnd([&] {
      std::lock_guard lock(mutex);
      ended.push_back(std::this_thread::get_id());
    });
    ASSERT_EQ(pool.threads(WorkLane::Decode), kThreads.decode);  // started, in every case
    for (size_t round = 0; round < ran.size(); ++round)
      pool.forEach(c.count, c.threads, [&](size_t i) {
        done[i].fetch_add(1);
        std::lock_guard lock(mutex);
        ran[round].insert(std::this_thread::get_id());
      });
  }
  for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(done[i].load(), 2) << "piece " << i;
  const std::set<std::thread::id> pools(ended.begin(), ended.end());
  EXPECT_EQ(ended.size(), kThreads.decode + kThreads.durable);
  EXPECT_EQ(pools.size(), ended.size());
  EXPECT_FALSE(pools.count(std::this_thread::get_id()));
  for (const auto& threads : ran) {
    EXPECT_LE(threads.size(), std::max<size_t>(c.threads, 1));
    for (std::thread::id id : threads)
      EXPECT_TRUE(id == std::this_thread::get_id() || pools.count(id)) << "a thread of its own";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Workers,
                         ::testing::Values(WorkersCase{"NoPieces", 0, 4},
                                           WorkersCase{"OnePiece", 1, 4},
                                           WorkersCase{"NoThreadAsked", 5, 0},
                                           WorkersCase{"OneThread", 7, 1},
                                           WorkersCase{"FewerThreadsThanPieces", 100, 3},
                                           WorkersCase{"MoreThreadsThanPieces", 3, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// As many pieces as threads, each of which waits until all of them have begun: they can only
// end if the caller and every decoding thread take one at once.
TEST(WorkersSideBySide, EveryDecodingThreadAndTheCallerTakeAPieceAtOnce) {
  WorkerPool pool(kThreads);
  const size_t all = kThreads.decode + 1;
  std::mutex mutex;
  std::condition_variable arrived;
  size_t inside = 0;
  std::vector<char> met(all, 0);
  pool.forEach(all, all, [&](size_t i) {
    std::unique_lock lock(mutex);
    ++inside;
    arrived.notify_all();
    met[i] = arrived.wait_for(lock, test::kHangGuard, [&] { return inside == all; });
  });
  EXPECT_EQ(std::count(met.begin(), met.end(), 1), static_cast<long>(all));
}

// Jobs of the pool that spread work of their own while every decoding thread is taken by such a
// job: each takes its own pieces rather than wait for a thread.
TEST(WorkersSideBySide, JobsOfThePoolSpreadWorkOfTheirOwn) {
  WorkerPool pool(kThreads);
  std::vector<std::vector<std::atomic<int>>> done(kThreads.decode * 2);
  std::vector<std::promise<void>> ended(done.size());
  std::vector<PoolTask> jobs;
  for (size_t j = 0; j < done.size(); ++j) {
    done[j] = std::vector<std::atomic<int>>(50);
    jobs.push_back(pool.submit(WorkLane::Decode, [&pool, &pieces = done[j], &end = ended[j]] {
      pool.forEach(pieces.size(), 8, [&](size_t i) { pieces[i].fetch_add(1); });
      end.set_value();
    }));
  }
  // Waited for without PoolTask::wait, which would run a job still queued on this thread.
  for (auto& end : ended)
    ASSERT_EQ(end.get_future().wait_for(test::kHangGuard), std::future_status::ready);
  for (const auto& pieces : done)
    for (const auto& piece : pieces) EXPECT_EQ(piece.load(), 1);
}

TEST(WorkersFailing, APieceThatThrowsIsToldAfterTheOthersAreDone) {
  constexpr size_t kPieces = 50;
  WorkerPool pool(kThreads);
  std::vector<std::atomic<int>> done(kPieces);
  EXPECT_THROW(pool.forEach(kPieces, 4,
                            [&](size_t i) {
                              if (i == 7) throw std::runtime_error("piece 7");
                              done[i].fetch_add(1);
                            }),
               std::runtime_error);
  for (size_t i = 0; i < kPieces; ++i) {
    if (i == 7) continue;
    EXPECT_EQ(done[i].load(), 1) << "piece " << i;
  }
}

}  // namespace
}  // namespace rr
