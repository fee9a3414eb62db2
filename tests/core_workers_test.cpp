// Work spread over threads: every piece is done exactly once, whatever the count of pieces and of
// threads, and a piece that throws is told to the caller only once every thread has ended.
#include "platform/core/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace rr {
namespace {

struct WorkersCase {
  const char* name;
  size_t count;
  size_t threads;
};

class Workers : public ::testing::TestWithParam<WorkersCase> {};

TEST_P(Workers, DoEveryPieceOnce) {
  const WorkersCase& c = GetParam();
  std::vector<std::atomic<int>> done(c.count);
  forEachOnWorkers(c.count, c.threads, [&](size_t i) { done[i].fetch_add(1); });
  for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(done[i].load(), 1) << "piece " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, Workers,
                         ::testing::Values(WorkersCase{"NoPieces", 0, 4},
                                           WorkersCase{"OnePiece", 1, 4},
                                           WorkersCase{"NoThreadAsked", 5, 0},
                                           WorkersCase{"OneThread", 7, 1},
                                           WorkersCase{"FewerThreadsThanPieces", 100, 3},
                                           WorkersCase{"MoreThreadsThanPieces", 3, 16}),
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
  for (size_t i = 0; i < kPieces; ++i)
    if (i != 7) EXPECT_EQ(done[i].load(), 1) << "piece " << i;
}

}  // namespace
}  // namespace rr
