// One copy of the game per data folder: a second one is refused with a clear message, and the
// lock goes with its process however that process ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "platform/store/folder_lock.h"
#include "platform/store/settings_store.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

// Each test gets its own fresh folder. TearDown runs after the test body has returned, so the
// games and locks local to the body are already destroyed when the folder is removed.
class FolderLockTest : public ::testing::Test {
 protected:
  fs::path dir = test::freshTempDir("data");
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(FolderLockTest, SecondEngineOnTheFolderIsRefused) {
  test::TestGame first(test::TestGameOptions{.dataDir = dir});
  first.store().setInt("HI_SCORE", 915);
  first.store().save();
  try {
    test::TestGame second(test::TestGameOptions{.dataDir = dir});
    // Reached only if the constructor above did not throw; FAIL records the failure and returns
    // from the test.
    FAIL() << "a second copy started";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "another copy is using " + dir.string());
  }
  EXPECT_EQ(first.store().getInt("HI_SCORE"), 915);
}

TEST_F(FolderLockTest, SecondCopyOfTheGameExitsWithTheMessage) {
  test::TestGame first(test::TestGameOptions{.dataDir = dir});
  auto r = test::runGame("", "--headless --frames 2 --data-dir '" + dir.string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("another copy is using " + dir.string()), std::string::npos) << r.err;
}

TEST_F(FolderLockTest, FolderIsFreeAgainOnceTheCopyIsGone) {
  { test::TestGame first(test::TestGameOptions{.dataDir = dir}); }
  EXPECT_NO_THROW(test::TestGame again(test::TestGameOptions{.dataDir = dir}));

  // A copy killed outright leaves no lock behind.
  int ready[2];
  // The child reports over this pipe once it has tried for the lock. Without that wait the parent
  // could try first and take the lock itself.
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    close(ready[0]);
    FolderLock::Outcome outcome;
    auto lock = FolderLock::acquire(dir, outcome);
    char c = outcome == FolderLock::Outcome::Locked ? 1 : 0;
    if (write(ready[1], &c, 1) != 1) _exit(2);
    // Keeps the process, and the lock object in it, alive until the signal comes, so no destructor
    // gets to release the lock.
    pause();
    _exit(0);
  }
  // With the parent's write end closed, a child that dies before writing makes the read below
  // return 0 instead of blocking forever.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  ASSERT_EQ(c, 1);
  FolderLock::Outcome outcome;
  EXPECT_EQ(FolderLock::acquire(dir, outcome), nullptr);
  EXPECT_EQ(outcome, FolderLock::Outcome::HeldElsewhere);
  kill(child, SIGKILL);
  int status = 0;
  // kill only sends the signal; waiting for the child makes sure it has ended before the folder is
  // tried again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_NE(FolderLock::acquire(dir, outcome), nullptr);
  EXPECT_EQ(outcome, FolderLock::Outcome::Locked);
}

// A folder that can be written but whose lock cannot be taken: two copies could run on it and
// undo each other's saves, so the game does not start.
TEST_F(FolderLockTest, ALockThatCannotBeTakenStopsTheGame) {
  fs::create_directory(dir / "settings.lock");
  const std::string message = "cannot lock " + (dir / "settings.lock").string() + ": Is a directory";
  try {
    test::TestGame game(test::TestGameOptions{.dataDir = dir});
    FAIL() << "the game started";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
  auto r = test::runGame("", "--headless --frames 2 --data-dir '" + dir.string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "settings.db")) << "nothing was written";
}

// The lock file's own permissions refuse it, in a folder that the player can write: run in a child
// without root's right to open any file.
TEST_F(FolderLockTest, ALockFileThatCannotBeOpenedStopsTheStoreToo) {
  test::writeBytes(dir / "settings.lock", "");
  ASSERT_EQ(chmod((dir / "settings.lock").c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(9);
    FolderLock::Outcome outcome;
    std::string why;
    if (FolderLock::acquire(dir, outcome, &why) || outcome != FolderLock::Outcome::Failed) _exit(2);
    if (why != "Permission denied") _exit(3);
    Log log;
    log.setEcho(false);
    try {
      SettingsStore::open(dir / "settings.db", log, SettingsStore::Locking::Folder);
      _exit(4);
    } catch (const std::runtime_error& e) {
      _exit(std::string(e.what()).find("cannot lock") == 0 ? 0 : 5);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace rr
