// Work spread over threads: every piece is done exactly once, whatever the count of pieces and of
// threads, and a piece that throws is told to the caller only once every thread has ended.
#include "platform/core/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace rr {
namespace {

struct WorkersCase {
  const char* name;
  size_t count;
  size_t threads;
  size_t helpers;  // threads of its own that it starts
};

class Workers : public ::testing::TestWithParam<WorkersCase> {};

// Every piece done once; the end of each thread of its own told once on that thread, and never
// on the caller's, which takes pieces too.
TEST_P(Workers, DoEveryPieceOnceAndTellEachOfTheirThreadsEnd) {
  const WorkersCase& c = GetParam();
  std::vector<std::atomic<int>> done(c.count);
  std::mutex mutex;
  std::vector<std::thread::id> ended;
  forEachOnWorkers(
      c.count, c.threads, [&](size_t i) { done[i].fetch_add(1); },
      [&] {
        std::lock_guard lock(mutex);
        ended.push_back(std::this_thread::get_id());
      });
  for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(done[i].load(), 1) << "piece " << i;
  EXPECT_EQ(ended.size(), c.helpers);
  std::set<std::thread::id> distinct(ended.begin(), ended.end());
  EXPECT_EQ(distinct.size(), ended.size());
  EXPECT_FALSE(distinct.count(std::this_thread::get_id()));
}

INSTANTIATE_TEST_SUITE_P(Cases, Workers,
                         ::testing::Values(WorkersCase{"NoPieces", 0, 4, 0},
                                           WorkersCase{"OnePiece", 1, 4, 0},
                                           WorkersCase{"NoThreadAsked", 5, 0, 0},
                                           WorkersCase{"OneThread", 7, 1, 0},
                                           WorkersCase{"FewerThreadsThanPieces", 100, 3, 2},
                                           WorkersCase{"MoreThreadsThanPieces", 3, 16, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkersFailing, APieceThatThrowsIsToldAfterTheOthersAreDone) {
  constexpr size_t kPieces = 50;
  std::vector<std::atomic<int>> done(kPieces);
  EXPECT_THROW(forEachOnWorkers(kPieces, 4,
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
