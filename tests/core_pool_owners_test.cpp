// Objects that hand jobs to the worker pool and may go while those jobs still wait: the job of an
// object that is gone never runs (it would work on what the object held), and the job of one that
// stays runs when the object ends it.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/mixer_clip.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/devices.h"
#include "platform/draw/pictures.h"
#include "tests/support/busy_lane.h"

namespace rr {
namespace {

class NoImages : public ImageCodec {
 public:
  std::optional<DecodedImage> decode(std::span<const uint8_t>, std::string* error) override {
    *error = "no decoder";
    return std::nullopt;
  }
  bool headerAccepted(std::span<const uint8_t>, uint64_t, std::string*) override { return false; }
  std::vector<uint8_t> encodePng(const DecodedImage&) override { return {}; }
};

using Runs = std::shared_ptr<std::atomic<int>>;

// An object with a job of the pool queued, which counts its runs as it begins, and how the
// object's owner ends that job.
struct Owner {
  std::shared_ptr<void> object;
  std::function<void()> endJob;
};

struct OwnerCase {
  const char* name;
  std::function<Owner(const Runs& runs)> make;
};

class PoolOwners : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(PoolOwners, AGoneObjectsJobNeverRunsAndAKeptOnesRunsWhenEnded) {
  WorkerPool& pool = WorkerPool::shared();
  auto goneRuns = std::make_shared<std::atomic<int>>(0);
  {
    test::BusyLane decodes(pool, WorkLane::Decode);
    Owner gone = GetParam().make(goneRuns);
    gone = Owner{};
  }
  test::awaitLaneDone(pool, WorkLane::Decode);
  EXPECT_EQ(goneRuns->load(), 0) << "the job ran after its object had gone";

  auto keptRuns = std::make_shared<std::atomic<int>>(0);
  Owner kept = GetParam().make(keptRuns);
  kept.endJob();
  EXPECT_EQ(keptRuns->load(), 1);
}

// Pictures with what they need, which go after them.
struct PicturesAndDevices {
  PicturesAndDevices() { log.setEcho(false); }
  NoImages codec;
  Log log;
  Pictures pictures{codec, "no-pictures-here", log};
};

Owner picturesDecodingAhead(const Runs& runs) {
  auto held = std::make_shared<PicturesAndDevices>();
  held->pictures.prefetch([runs] {
    ++*runs;
    return std::vector<std::string>{"roach"};
  });
  return {held, [held] { held->pictures.holdOnly({}); }};
}

Owner clipDecoding(const Runs& runs) {
  auto clip = std::make_shared<MixerClip>("no-such-clip.ogg", true, MixerFormat{}, true,
                                          [runs](const std::filesystem::path&) { ++*runs; });
  return {clip, [clip] { clip->finish(); }};
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolOwners,
                         ::testing::Values(OwnerCase{"PicturesDecodedAhead", picturesDecodingAhead},
                                           OwnerCase{"SoundClipDecode", clipDecoding}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
