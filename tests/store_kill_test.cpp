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

// A run that scores quickly: the built-in player on a stage, with lives enough never to lose.
pid_t startGame(const fs::path& data) {
  std::vector<std::string> args = {RR_BINARY, "--headless",   "--scene",  "Stage1",
                                   "--autoplay", "--frames",  "200000",   "--data-dir",
                                   data.string(), "--set",    "COIN1UP=99"};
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

// The high score committed in the file now, read beside the running game as any reader may.
int32_t committedHighScore(const fs::path& file) {
  sqlite3* db = nullptr;
  int32_t hi = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'HI_SCORE'", -1, &s,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      hi = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return hi;
}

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

}  // namespace
}  // namespace rr
