// A run recorded with --record replays from the recording alone: the same dump, on a data folder
// of the replay's own, so that the player's saves are neither read nor changed.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::RunResult;

class RunnerReplay : public ::testing::Test {
 protected:
  std::filesystem::path work = test::freshTempDir("replay");
  std::filesystem::path home = work / "home";  // where the per-user save folder would be
  std::filesystem::path recording = work / "run.rec";
  void TearDown() override { std::filesystem::remove_all(work); }

  RunResult run(const std::string& args) {
    return test::runGame("SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + home.string() + "'",
                         "--assets '" + test::gameAssets().string() + "' " + args);
  }
  // A stage played by the built-in player, with a stored string of awkward bytes.
  RunResult recorded() {
    auto name = work / "name.bin";
    test::writeBytes(name, std::string("Ann \"#1\"\n\\\xff\x00 z", 14));
    return run("--headless --data-dir '" + (work / "data").string() +
               "' --scene Stage1 --seed 7 --autoplay --frames 600 --set NAME=@'" + name.string() +
               "' --set LIVES=2 --record '" + recording.string() + "' --dump -");
  }
};

TEST_F(RunnerReplay, ARecordedRunReplaysFromTheRecordingAlone) {
  RunResult original = recorded();
  ASSERT_EQ(original.status, 0) << original.err;
  std::string text = test::readBytes(recording);
  EXPECT_EQ(text.rfind("0 seed 7\n0 size 720x1280\n0 scene Stage1\n0 ads off\n", 0), 0u) << text.substr(0, 200);
  EXPECT_NE(text.find("\n0 set LIVES 2\n"), std::string::npos);
  EXPECT_NE(text.find(" down "), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 8), "600 end\n");

  RunResult replay = run("--headless --input '" + recording.string() + "' --dump -");
  ASSERT_EQ(replay.status, 0) << replay.err;
  auto a = nlohmann::json::parse(original.out), b = nlohmann::json::parse(replay.out);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b["frame"], 600);
  EXPECT_GT(b["sounds"].value("sound_attack", 0), 0);  // the player fired: the run did something
  // The replay's own data folder is gone, and the per-user one was never made.
  EXPECT_FALSE(std::filesystem::exists(home)) << home;
}

TEST_F(RunnerReplay, TheCommandLineWinsOverTheRecordedStart) {
  ASSERT_EQ(recorded().status, 0);
  auto data = work / "given";
  RunResult r = run("--headless --input '" + recording.string() + "' --scene Intro --frames 5" +
                    " --data-dir '" + data.string() + "' --dump -");
  ASSERT_EQ(r.status, 0) << r.err;
  auto d = nlohmann::json::parse(r.out);
  EXPECT_EQ(d["frame"], 5);
  EXPECT_EQ(d["active_scene"], "Intro");
  EXPECT_EQ(d["settings"]["LIVES"], 2);  // the recorded values, in the folder given
  EXPECT_TRUE(std::filesystem::exists(data / "settings.db"));
}

}  // namespace
}  // namespace rr
