// The game killed outright at random moments while it scores and saves: every launch after a
// kill starts with a whole store and with everything committed before it, so the high score
// never goes back. A few kills run here; RR_KILL_ROUNDS=300 runs the long form.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/support/test_game.h"

extern char** environ;

namespace rr {
namespace {

namespace fs = std::filesystem;

int rounds() {
  const char* v = std::getenv("RR_KILL_ROUNDS");
  int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 4;
}

// The game with these options after its executable, its output thrown away.
pid_t spawnGame(std::vector<std::string> args) {
  args.insert(args.begin(), RR_BINARY);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, RR_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// A run that scores quickly: the built-in player on a stage, with lives enough never to lose.
pid_t startGame(const fs::path& data) {
  return spawnGame({"--headless", "--scene", "Stage1", "--autoplay", "--frames", "200000",
                    "--data-dir", data.string(), "--set", "COIN1UP=99"});
}

// An integer committed in the file now (-1 when absent), read beside the running game as any
// reader may.
int32_t committedInt(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  int32_t value = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &s, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return value;
}

int32_t committedHighScore(const fs::path& file) { return committedInt(file, "HI_SCORE"); }

TEST(StoreKill, EveryLaunchAfterAKillStartsWithWhatWasCommitted) {
  fs::path data = test::freshTempDir("killed");
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayMs(0, 400);
  int32_t committed = 0;
  int risen = 0;
  for (int round = 0; round < rounds(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid_t pid = startGame(data);
    ASSERT_GT(pid, 0);
    // Killed a random moment after it has begun to score and save, however slow the machine.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (committedHighScore(data / "settings.db") <= committed &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);

    Log log;
    log.setEcho(false);
    auto store = SettingsStore::open(data / "settings.db", log);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    int32_t hi = store->getInt("HI_SCORE", 0);
    EXPECT_GE(hi, committed) << "a committed high score was lost";
    if (hi > committed) ++risen;
    committed = hi;
    EXPECT_EQ(store->getInt("SCORE", 0) <= hi, true);
  }
  // The runs did score and save before they were killed, or nothing was tested.
  EXPECT_GT(risen, 0);
  for (auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
  fs::remove_all(data);
}

// The game killed while an interstitial is up, its sound switch turned off for it: the next launch
// starts with the sound on again, not silent for good.
TEST(StoreKill, AKillWhileTheInterstitialIsUpLeavesTheSoundSwitchToTheNextLaunch) {
  fs::path data = test::freshTempDir("killed-ad");
  const fs::path file = data / "settings.db";
  pid_t pid = spawnGame({"--headless", "--scene", "Over", "--ads", "on", "--frames", "200000",
                         "--data-dir", data.string(), "--set", "INITIAL=1", "--set", "SOUND=1"});
  ASSERT_GT(pid, 0);
  // The card opens once its interstitial has loaded (40 frames), however slow the machine.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (committedInt(file, "SOUND_BEFORE_AD") != 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_EQ(committedInt(file, "SOUND"), 0) << "the card never turned the sound off";
  ASSERT_EQ(committedInt(file, "SOUND_BEFORE_AD"), 1);

  pid = spawnGame({"--headless", "--frames", "3", "--data-dir", data.string()});
  ASSERT_GT(pid, 0);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(committedInt(file, "SOUND"), 1);
  EXPECT_EQ(committedInt(file, "SOUND_BEFORE_AD"), -1);
  fs::remove_all(data);
}

}  // namespace
}  // namespace rr
