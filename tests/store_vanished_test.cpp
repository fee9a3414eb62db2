// A data folder deleted while the game plays: the next save makes it again, takes the folder's
// lock first, and writes every value, not only the ones changed since; the log says so once. A
// copy of the game that took the folder in the meantime keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/store/folder_lock.h"
#include "platform/store/settings_store.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;
using Locking = SettingsStore::Locking;

size_t linesWith(const Log& log, const std::string& text) {
  size_t n = 0;
  for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
  return n;
}

struct GoneCase {
  const char* name;
  std::function<void(const fs::path& folder)> remove;
};

class StoreFolderGone : public ::testing::Test {
 protected:
  void SetUp() override { log.setEcho(false); }
  void TearDown() override { fs::remove_all(root); }
  // The game's store in the folder, with a high score saved.
  std::unique_ptr<SettingsStore> savedStore(int32_t highScore) {
    auto store = SettingsStore::open(file, log, Locking::Folder);
    store->setInt("HI_SCORE", highScore);
    store->save();
    return store;
  }
  fs::path root = test::freshTempDir("gone");
  fs::path folder = root / "data";
  fs::path file = folder / "settings.db";
  Log log;
};

class StoreWhoseFileIsGone : public StoreFolderGone, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(StoreWhoseFileIsGone, IsMadeAgainWithEveryValueAtTheNextSave) {
  auto store = savedStore(915);
  store->setString("NAME", "kept");
  store->setInt("GONE", 1);
  store->save();
  store->deleteKey("GONE");
  store->save();

  GetParam().remove(folder);
  store->setInt("SCORE", 40);
  store->save();
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(linesWith(log, file.string() + " was gone; made it again with every setting"), 1u);
  FolderLock::Outcome outcome;
  EXPECT_EQ(FolderLock::acquire(folder, outcome), nullptr) << "the new folder is locked";
  EXPECT_EQ(outcome, FolderLock::Outcome::HeldElsewhere);

  store->setInt("SCORE", 41);
  store->save();
  EXPECT_EQ(log.lines().size(), 1u) << "said once";
  store.reset();
  auto reopened = SettingsStore::open(file, log);
  using V = SettingsStore::Value;
  const std::map<std::string, V, std::less<>> expected = {
      {"HI_SCORE", V(915)}, {"NAME", V("kept")}, {"SCORE", V(41)}};
  EXPECT_EQ(reopened->entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreWhoseFileIsGone,
    ::testing::Values(GoneCase{"FolderDeleted", [](const fs::path& f) { fs::remove_all(f); }},
                      GoneCase{"FileAndJournalDeleted",
                               [](const fs::path& f) {
                                 for (const char* name :
                                      {"settings.db", "settings.db-wal", "settings.db-shm"})
                                   fs::remove(f / name);
                               }},
                      GoneCase{"FileAloneDeleted",
                               [](const fs::path& f) { fs::remove(f / "settings.db"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the folder had gone, another copy of the game made it and locked it: this one must not
// write into that copy's store.
TEST_F(StoreFolderGone, TakenByAnotherCopyItIsLeftToThatCopy) {
  auto store = savedStore(1235);
  fs::remove_all(folder);
  fs::create_directories(folder);
  FolderLock::Outcome outcome;
  auto other = FolderLock::acquire(folder, outcome);
  ASSERT_EQ(outcome, FolderLock::Outcome::Locked);
  store->setInt("HI_SCORE", 930);
  store->save();
  store->save();
  EXPECT_TRUE(store->readOnly());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(linesWith(log, "another copy is using " + folder.string() + " now; saving stops"), 1u);
  EXPECT_EQ(log.lines().size(), 1u);
}

// The folder cannot be made again (its parent is a file now): the writes wait, said once, and
// land once the folder can be made.
TEST_F(StoreFolderGone, ThatCannotBeMadeAgainItsWritesWaitUntilItCan) {
  auto store = savedStore(77);
  fs::remove_all(root);
  test::writeBytes(root, "a file where the folders were");
  store->setInt("SCORE", 5);
  store->save();
  store->save();
  EXPECT_TRUE(store->waitingForRoom());
  EXPECT_EQ(linesWith(log, "saves wait"), 1u);
  EXPECT_EQ(log.lines().size(), 1u);

  fs::remove(root);
  store->save();
  EXPECT_FALSE(store->waitingForRoom());
  store.reset();
  auto reopened = SettingsStore::open(file, log);
  EXPECT_EQ(reopened->getInt("HI_SCORE"), 77);
  EXPECT_EQ(reopened->getInt("SCORE"), 5);
}

}  // namespace
}  // namespace rr
