// The headless run's record of its sounds (--audio-events): one JSON line per play and stop, in
// frame order, with what a tool needs to rebuild the mix, and agreeing with the dump's counts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::RunResult;

class AudioEvents : public ::testing::Test {
 protected:
  std::filesystem::path data = test::freshTempDir("audio-events");
  void TearDown() override { std::filesystem::remove_all(data); }
  RunResult run(const std::string& args) {
    return test::runGame("SDL_AUDIODRIVER=dummy",
                         "--headless --data-dir '" + (data / "save").string() + "' " + args);
  }
  std::vector<nlohmann::json> lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(AudioEvents, EveryPlayOfTheRunIsALineWithItsChannelClipVolumeAndLoop) {
  const auto events = data / "events.jsonl";
  RunResult r = run("--scene Stage1 --autoplay --frames 400 --dump - --audio-events '" +
                    events.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = nlohmann::json::parse(r.out);
  auto all = lines(events);
  ASSERT_FALSE(all.empty());

  std::map<std::string, int> plays;
  int64_t lastFrame = 0;
  for (auto& e : all) {
    ASSERT_GE(e["frame"].get<int64_t>(), lastFrame) << e;
    // Frame 400 is the end of the run, where closing the channels stops what still plays.
    ASSERT_LE(e["frame"].get<int64_t>(), 400) << e;
    lastFrame = e["frame"];
    ASSERT_TRUE(e["channel"].is_number_integer()) << e;
    if (e["event"] == "stop") continue;
    ASSERT_EQ(e["event"], "play") << e;
    ++plays[e["clip"].get<std::string>()];
    if (e["clip"] == "music_play") {
      EXPECT_TRUE(e["loop"].get<bool>());
      EXPECT_FLOAT_EQ(e["volume"].get<float>(), 0.25f);
    }
    if (e["clip"] == "sound_attack") {
      EXPECT_FALSE(e["loop"].get<bool>());
      EXPECT_FLOAT_EQ(e["volume"].get<float>(), 0.025f);
    }
  }
  EXPECT_EQ(nlohmann::json(plays), dump["sounds"]) << "the record and the dump count the same plays";
  EXPECT_EQ(plays["music_play"], 1);
  EXPECT_GT(plays["sound_attack"], 10);
}

TEST_F(AudioEvents, StopsAreRecordedAtTheirFrame) {
  // The sound button, pressed at frame 100 and released (clicked) at 101, stops the music that the
  // player started on its way in.
  const auto events = data / "events.jsonl";
  std::ofstream(data / "script.txt") << "100 click BUTTON_SOUND\n";
  RunResult r = run("--scene Stage1 --frames 110 --input '" + (data / "script.txt").string() +
                    "' --audio-events '" + events.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  auto all = lines(events);
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all.front()["clip"], "music_play");
  EXPECT_EQ(all.back()["event"], "stop");
  EXPECT_EQ(all.back()["channel"], all.front()["channel"]);
  EXPECT_EQ(all.back()["frame"], 101);
}

TEST_F(AudioEvents, RefusedOutsideHeadlessAndUnwritableFileFails) {
  EXPECT_THROW(parseOptions({"--audio-events", "x.jsonl"}), std::invalid_argument);
  RunResult r = run("--frames 1 --audio-events '" + (data / "no" / "such" / "e.jsonl").string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("audio events"), std::string::npos) << r.err;
}

// Opened fine, then full: the events that could not be written fail the run once it ends, and the
// dump asked for beside them is still written.
TEST_F(AudioEvents, AFileThatFillsUpFailsTheRunAtItsEnd) {
  const auto dump = data / "dump.json";
  RunResult r = run("--scene Stage1 --autoplay --frames 400 --audio-events /dev/full --dump '" +
                    dump.string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Cannot write the audio events /dev/full"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dump));
}

}  // namespace
}  // namespace rr
