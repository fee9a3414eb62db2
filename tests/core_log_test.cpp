// The log keeps only its last lines, with a count of those let go, and the dump shows both; a
// log of devices opened before the engine passes their later lines on as they are written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/dump.h"
#include "platform/core/log.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// Checks the bounded log with parameter rows, with pairs of logs where one forwards to the other,
// and with the JSON dump of a running engine. The rows give a limit and a number of writes, and
// the forwarding tests nest their scopes so that either the source or the target ends first. Echo
// is switched off on the logs that the tests create themselves.
struct KeepCase {
  const char* name;
  size_t kept;
  int written;
  uint64_t dropped;
  const char* oldestKept;
};

class LogKeeps : public ::testing::TestWithParam<KeepCase> {};

TEST_P(LogKeeps, TheLastLinesOnlyWithTheCountOfTheRest) {
  Log log(GetParam().kept);
  log.setEcho(false);
  for (int i = 0; i < GetParam().written; ++i) log.write("line " + std::to_string(i));
  EXPECT_EQ(log.dropped(), GetParam().dropped);
  ASSERT_EQ(log.lines().size(), GetParam().written - GetParam().dropped);
  EXPECT_EQ(log.lines().front(), GetParam().oldestKept);
  EXPECT_EQ(log.lines().back(), "line " + std::to_string(GetParam().written - 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, LogKeeps,
                         ::testing::Values(KeepCase{"BelowTheLimit", 3, 2, 0, "line 0"},
                                           KeepCase{"AtTheLimit", 3, 3, 0, "line 0"},
                                           KeepCase{"PastTheLimit", 3, 7, 4, "line 4"},
                                           KeepCase{"TheGamesOwnLimit", Log::kKeptLines, 10005, 5,
                                                    "line 5"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogForward, LinesWrittenBeforeGoFirstAndLaterOnesArriveAsTheyAreWritten) {
  Log boot, game;
  boot.setEcho(false);
  game.setEcho(false);
  game.write("game");
  boot.write("early");
  // Hands over what the source already holds, placed after the target's own lines, and leaves the
  // source empty.
  boot.forwardTo(game);
  EXPECT_EQ(game.lines(), (LogLines{"game", "early"}));
  boot.write("plugged in");
  EXPECT_EQ(game.lines(), (LogLines{"game", "early", "plugged in"}));
  EXPECT_TRUE(boot.lines().empty()) << "a forwarded line is kept once, in the target";
}

TEST(LogForward, ALineAfterTheTargetIsGoneStaysInTheSource) {
  // Declared outside the inner block so that it outlives its target.
  Log boot;
  boot.setEcho(false);
  {
    Log game;
    game.setEcho(false);
    boot.forwardTo(game);
  }
  boot.write("unplugged at exit");
  EXPECT_EQ(boot.lines(), (LogLines{"unplugged at exit"}));
  {
    // The other way round: the target outlives its source.
    Log game;
    game.setEcho(false);
    {
      Log shortLived;
      shortLived.setEcho(false);
      shortLived.forwardTo(game);
    }
    game.write("still here");
    EXPECT_EQ(game.lines(), (LogLines{"still here"}));
  }
}

TEST(LogDump, ShowsTheKeptLinesAndHowManyWereDropped) {
  test::TestGame game(test::TestGameOptions{
      .assets = std::filesystem::path(RR_SOURCE_DIR) / "tests/fixtures/empty", .registerGame = false});
  // Startup may already have logged lines, and they count towards the limit: with 2 there before,
  // writing the limit plus 3 must drop 5.
  const size_t before = game.engine().log().lines().size();
  for (size_t i = 0; i < Log::kKeptLines + 3; ++i) game.engine().log().write("x");
  nlohmann::json d = dumpState(game.engine());
  EXPECT_EQ(d["log"].size(), Log::kKeptLines);
  EXPECT_EQ(d["log_dropped"], before + 3);
}

}  // namespace
}  // namespace rr
