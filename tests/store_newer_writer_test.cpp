// A store written by a newer build (a newer SQLite file format, a higher schema version, a table
// with more in it) is read as far as it goes and never written, renamed or replaced: going back to
// an older build must not set the player's progress aside, nor lose it to saves that cannot land.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_header.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

// Runs the statements over a plain connection, past SettingsStore, so a case can put into the file
// what that class has no call for. It returns void because the ASSERT macros need that.
void rawSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // SQLite leaves the pointer null on success, and a string cannot be built from null. The text is
  // copied and everything released before the last assertion, since a failing ASSERT returns at
  // once.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Rewrites the whole file with one byte changed, so no store may have it open. The size check
// keeps the index inside the file.
void setByte(const fs::path& file, size_t at, char value) {
  std::string bytes = test::readBytes(file);
  ASSERT_GT(bytes.size(), at);
  bytes[at] = value;
  test::writeBytes(file, bytes);
}

// A newer build's commit that sits in the write-ahead journal alone: its process ended before any
// checkpoint, so the file's own header still says our version.
void versionInTheJournalOnly(const fs::path& file) {
  // The work is done in a child so that its connection can end without being closed: an orderly
  // close of the last connection would copy the journal into the file and delete it.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) _exit(2);
    // With automatic checkpoints off, both changes stay in the journal. The score becomes 778
    // where SetUp saved 777, so reading 778 proves that the journal was taken into account.
    const char* sql = "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                      "PRAGMA user_version = 2; UPDATE settings SET value = 778 WHERE key = 'HI_SCORE'";
    _exit(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

struct NewerCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* why;           // as the log line gives it
  int32_t highScore;         // as read; 0 when nothing can be read
};

// Each case starts from a sound store written by this build, which its make function then alters;
// the test body opens the result.
class StoreOfANewerWriter : public ::testing::TestWithParam<NewerCase> {
 protected:
  void SetUp() override {
    log.setEcho(false);
    {
      // A log of its own keeps anything said while making the store out of the line count checked
      // later. The block also closes the store before the case edits the file underneath it.
      Log made;
      made.setEcho(false);
      auto store = SettingsStore::open(file, made);
      store->setInt("HI_SCORE", 777);
      store->setString("NAME", "kept");
      store->save();
    }
    GetParam().make(file);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Every file of the folder with its bytes, companions of the journal included.
  std::vector<std::pair<std::string, std::string>> folderBytes() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "settings.db-shm")  // the readers' shared index, no data
        files.emplace_back(e.path().filename().string(), test::readBytes(e.path()));
    std::sort(files.begin(), files.end());
    return files;
  }

  // Declared before file, which is initialised from it.
  fs::path dir = test::freshTempDir("newer");
  fs::path file = dir / "settings.db";
  Log log;
};

TEST_P(StoreOfANewerWriter, IsReadAndLeftAsItIs) {
  const NewerCase& c = GetParam();
  // Taken after the case has altered the store and before it is opened, so a journal left by the
  // case is part of what must survive.
  const auto before = folderBytes();
  {
    auto store = SettingsStore::open(file, log, SettingsStore::Locking::Folder);
    EXPECT_TRUE(store->readOnly());
    EXPECT_FALSE(store->waitingForRoom());
    EXPECT_EQ(store->getInt("HI_SCORE"), c.highScore);
    // A score of 0 marks the case whose rows cannot be read at all, so there is no name to expect
    // either.
    if (c.highScore != 0) {
      EXPECT_EQ(store->getString("NAME"), "kept");
    }
    // An ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find(file.string() + " was written by a newer version of the game (" + c.why +
                        "); playing with its settings, without saving"),
              std::string::npos)
        << line;
    // Changes to a read-only store still take effect in memory; the two saves must neither reach
    // the file nor log a second line.
    store->setInt("HI_SCORE", 1);
    store->deleteKey("NAME");
    store->save();
    store->save();
    EXPECT_EQ(store->getInt("HI_SCORE"), 1) << "the game plays on with its own values";
    EXPECT_EQ(log.lines().size(), 1u) << "said once";
  }
  // Read once the store is destroyed, so that a write made on closing would show too. The lock
  // file is dropped from the list because opening with Locking::Folder creates it.
  auto after = folderBytes();
  after.erase(std::remove_if(after.begin(), after.end(),
                             [](const auto& f) { return f.first == "settings.lock"; }),
              after.end());
  // Bytes of every file as they were (a reader may leave an empty journal beside the file).
  for (const auto& [name, bytes] : before) {
    auto it = std::find_if(after.begin(), after.end(), [&](const auto& f) { return f.first == name; });
    ASSERT_NE(it, after.end()) << name << " was renamed or removed";
    EXPECT_TRUE(it->second == bytes) << name << " was written";
  }
  // The opposite direction of the loop above: that one finds files lost or changed, this one finds
  // files added, such as a renamed copy or a replacement.
  for (const auto& [name, bytes] : after)
    EXPECT_TRUE((name == "settings.db-wal" && bytes.empty()) ||
                std::any_of(before.begin(), before.end(), [&](const auto& f) { return f.first == name; }))
        << name << " is new";
}

// Bytes 18 and 19 of an SQLite header are the write and read format versions. Above 2, the first
// still allows reading, hence 777, while the second forbids even that, hence 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreOfANewerWriter,
    ::testing::Values(
        NewerCase{"NewerWriteFormat", [](const fs::path& f) { setByte(f, 18, 3); }, "file format 3",
                  777},
        NewerCase{"NewerReadFormat", [](const fs::path& f) { setByte(f, 19, 4); }, "file format 4", 0},
        NewerCase{"HigherSchemaVersion", [](const fs::path& f) { rawSql(f, "PRAGMA user_version = 2"); },
                  "schema version 2", 777},
        NewerCase{"ExtraColumn",
                  [](const fs::path& f) {
                    rawSql(f, "ALTER TABLE settings ADD COLUMN note TEXT;"
                              "UPDATE settings SET note = 'why';"
                              "PRAGMA user_version = 7");
                  },
                  "schema version 7", 777},
        NewerCase{"NewKindOfValue",
                  [](const fs::path& f) {
                    rawSql(f, "PRAGMA ignore_check_constraints = ON;"
                              "INSERT INTO settings VALUES ('SPEED', 2, 1.5);"
                              "INSERT INTO settings VALUES ('BIG', 0, 99999999999);"
                              "PRAGMA user_version = 2");
                  },
                  "schema version 2", 777},
        NewerCase{"VersionInTheJournalOnly", versionInTheJournalOnly, "schema version 2", 778}),
    [](const auto& info) { return std::string(info.param.name); });

// The header alone tells a newer writer, before SQLite reads anything.
TEST(StoreHeader, TellsANewerWriterFromItsFirstBytes) {
  std::string header(100, '\0');
  // The explicit length of 16 keeps the closing zero byte, which belongs to SQLite's signature.
  header.replace(0, 16, std::string("SQLite format 3\0", 16));
  header[18] = header[19] = 2;
  // Stores a number big-endian, as SQLite's header does: 12345 is 0x3039, so offsets 68 to 71
  // become 00 00 30 39. The checks below build on each other, each changing the header left by the
  // one before.
  auto at = [&](size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) header[offset + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  EXPECT_EQ(newerWriterIn(header), std::nullopt) << "a new, empty file";
  at(68, kStoreApplicationId);
  at(60, kStoreSchemaVersion);
  EXPECT_EQ(newerWriterIn(header), std::nullopt) << "ours";
  // As a signed 32-bit number this is -1, so it must not count as higher than ours.
  at(60, 0xFFFFFFFF);
  EXPECT_EQ(newerWriterIn(header), std::nullopt) << "a negative version is damage, not news";
  at(60, kStoreSchemaVersion + 1);
  EXPECT_EQ(newerWriterIn(header), "schema version 2");
  // The higher schema version is still in place, so the application id alone changes the answer: a
  // version number means something only in our own database.
  at(68, 12345);
  EXPECT_EQ(newerWriterIn(header), std::nullopt) << "someone else's database";
  header[18] = 1;
  EXPECT_EQ(newerWriterIn(header), std::nullopt) << "the rollback journal's format";
  // The foreign application id is still set, yet the format is reported: that check does not
  // depend on whose database it is.
  header[19] = 3;
  EXPECT_EQ(newerWriterIn(header), "file format 3");
  // The same header has just given an answer at its full 100 bytes, so only the missing byte can
  // make the difference.
  EXPECT_EQ(newerWriterIn(header.substr(0, 99)), std::nullopt) << "too short to be a database";
  header[0] = 's';
  EXPECT_EQ(newerWriterIn(header), std::nullopt) << "not SQLite";
}

// The whole game on such a file: it plays, scores, saves as usual, and the file is untouched.
TEST(StoreOfANewerWriterInPlay, KeepsTheFileByteForByte) {
  const fs::path data = test::freshTempDir("newer-play");
  {
    Log log;
    log.setEcho(false);
    auto store = SettingsStore::open(data / "settings.db", log);
    store->setInt("INITIAL", 1);
    store->setInt("HI_SCORE", 777);
    store->save();
  }
  // Only the write version is raised, so the game can load the settings but SQLite will not write
  // to the file.
  setByte(data / "settings.db", 18, 3);
  // Read after the edit, so the comparison at the end is with the altered file.
  const std::string before = test::readBytes(data / "settings.db");
  auto r = test::runGame("SDL_AUDIODRIVER=dummy", "--headless --data-dir '" + data.string() +
                                                      "' --scene Stage1 --autoplay --frames 1200 "
                                                      "--set SCORE=5 --dump -");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dump = nlohmann::json::parse(r.out);
  EXPECT_EQ(dump["settings"]["HI_SCORE"], 777) << "its values are played with";
  size_t said = 0;
  // Stepping one past each hit makes the next search move on; without it the same place would be
  // found forever.
  for (size_t at = 0; (at = r.err.find("newer version of the game", at)) != std::string::npos; ++at)
    ++said;
  EXPECT_EQ(said, 1u) << r.err;
  EXPECT_EQ(r.err.find("save failed"), std::string::npos) << r.err;
  EXPECT_TRUE(test::readBytes(data / "settings.db") == before);
  // The file must not have been set aside under a name containing "damaged" either, which
  // comparing its bytes alone would not show.
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
  fs::remove_all(data);
}

}  // namespace
}  // namespace rr
