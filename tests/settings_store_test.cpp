/*
 * Drives SettingsStore through real SQLite files in a temporary folder made for each test and
 * removed afterwards. Writes go into the open store's memory, save() commits them to the
 * write-ahead journal, and checkpoints carry them into the file, so most tests write, save, close
 * the store and open the same path again to see what lasted. Crashes, full disks, missing rights
 * and simultaneous starts are played out in forked children, which report through their exit
 * status. Damaged files are built from raw bytes or raw SQL, and the shared fixture's log shows
 * what the store said about them.
 */
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "tests/support/busy_lane.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

using test::readBytes;
using test::writeBytes;

// Runs SQL on a file directly, bypassing the store (to build foreign or broken files).
void rawSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // An ASSERT here only returns from this helper: the calling test goes on, though it is already
  // marked as failed.
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  // sqlite3_exec leaves the error null on success. The message is copied before it is freed, and
  // the database is closed before the result is checked, so a failing statement leaks neither.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The members are public because the damage cases are plain lambdas that get the fixture by
// reference and call makeStore() on it.
class SettingsStoreTest : public ::testing::Test {
 public:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer, and
    // dir_ may take the pattern only after the call.
    std::string pattern = (fs::temp_directory_path() / "rr-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "settings.db";
    // Silences the echo only: the lines are still collected, and the tests count them through
    // log_.lines().
    log_.setEcho(false);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Reads file_ at the time of the call, so a test may point it elsewhere first. A result that is
  // not kept is closed again at the end of the statement.
  std::unique_ptr<SettingsStore> open() { return SettingsStore::open(file_, log_); }

  // Files that the store moved aside.
  std::vector<fs::path> movedAside() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::string name = e.path().filename().string();
      // Matches settings.db.damaged-20240307-090502 and, for a name already taken, the same with
      // -1 behind it. The whole name has to match, so a journal beside a moved file is not
      // counted.
      if (std::regex_match(name, std::regex(R"(settings\.db\.damaged-\d{8}-\d{6}(-\d+)?)")))
        found.push_back(e.path());
    }
    return found;
  }

  // A store of `n` saved keys, closed.
  void makeStore(int n) {
    // Each value is 100 bytes, so 400 keys give some 40,000 bytes and spread over several database
    // pages, which the page damage cases rely on. The store closes on return, leaving the file
    // ready to be tampered with.
    auto store = open();
    for (int i = 0; i < n; ++i)
      store->setString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    store->save();
  }

  fs::path dir_;
  fs::path file_;
  Log log_;
};

// ---- values ----

struct ValueCase {
  // One key, how it is written, and what both typed reads must then give. A read of the type that
  // is not stored gives its fallback, so there the expected value equals the fallback. Where a
  // value is stored the two differ, so that a fallback cannot pass for it.
  const char* name;
  std::function<void(SettingsStore&)> write;
  std::string key;
  bool present;
  int32_t intFallback;
  int32_t expectedInt;
  std::string stringFallback;
  std::string expectedString;
};

// The parameter comes in through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class SettingsStoreValues : public SettingsStoreTest,
                            public ::testing::WithParamInterface<ValueCase> {
 protected:
  // Asks for the key as both types whatever was written, so that each case also checks that a
  // number never reads as text nor text as a number.
  void expectReads(const SettingsStore& store) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(store.hasKey(c.key), c.present);
    EXPECT_EQ(store.getInt(c.key, c.intFallback), c.expectedInt);
    EXPECT_EQ(store.getString(c.key, c.stringFallback), c.expectedString);
  }
};

// The same expectations are checked twice: against the writes still held in memory, then against a
// second store that knows only the file. The inner block closes the first store before the second
// opens.
TEST_P(SettingsStoreValues, ReadBeforeSaveAndAfterReopen) {
  {
    auto store = open();
    GetParam().write(*store);
    SCOPED_TRACE("in memory");
    expectReads(*store);
    store->save();
  }
  auto reopened = open();
  SCOPED_TRACE("after reopen");
  expectReads(*reopened);
  EXPECT_TRUE(log_.lines().empty());
}

// Pasted into a statement, this key would end the quoted string and drop the table; it must be
// stored and found as plain data.
const std::string kOddKey = "x'); DROP TABLE settings; --";
// The length has to be given, since a constructor from a C string would stop at the zero byte. The
// eight bytes are a, zero, b, space, the two of a UTF-8 letter, space and 0xff, which is not valid
// UTF-8 and must still come back unchanged.
const std::string kNulString = std::string("a\0b \xc3\xbc \xff", 8);
const std::string kLargeString(1 << 20, 'Q');

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreValues,
    ::testing::Values(
        ValueCase{"AbsentReadsAsFallback", [](SettingsStore&) {}, "SCORE", false, 7, 7, "dflt", "dflt"},
        ValueCase{"Int", [](SettingsStore& s) { s.setInt("SCORE", 120); }, "SCORE", true, 0, 120,
                  "dflt", "dflt"},
        ValueCase{"IntZeroIsPresent", [](SettingsStore& s) { s.setInt("COIN1UP", 0); }, "COIN1UP",
                  true, 5, 0, "", ""},
        ValueCase{"IntMin", [](SettingsStore& s) { s.setInt("K", INT32_MIN); }, "K", true, 0,
                  INT32_MIN, "", ""},
        ValueCase{"IntMax", [](SettingsStore& s) { s.setInt("K", INT32_MAX); }, "K", true, 0,
                  INT32_MAX, "", ""},
        ValueCase{"String", [](SettingsStore& s) { s.setString("CAMERA_IMAGE", "aGVsbG8="); },
                  "CAMERA_IMAGE", true, 5, 5, "", "aGVsbG8="},
        ValueCase{"NumericStringIsNoInt", [](SettingsStore& s) { s.setString("LEVEL", "42"); },
                  "LEVEL", true, -1, -1, "", "42"},
        ValueCase{"EmptyStringIsPresent", [](SettingsStore& s) { s.setString("K", ""); }, "K", true,
                  3, 3, "dflt", ""},
        ValueCase{"StringBytesKeptExactly", [](SettingsStore& s) { s.setString("K", kNulString); },
                  "K", true, 0, 0, "", kNulString},
        ValueCase{"LargeString", [](SettingsStore& s) { s.setString("K", kLargeString); }, "K", true,
                  0, 0, "", kLargeString},
        ValueCase{"KeyIsData", [](SettingsStore& s) { s.setInt(kOddKey, 9); }, kOddKey, true, 0, 9,
                  "", ""},
        ValueCase{"IntReplacedByString",
                  [](SettingsStore& s) {
                    // Both writes wait for the same save, and the later one has to replace the
                    // type along with the value: the integer read gives its fallback -2, not 4.
                    s.setInt("K", 4);
                    s.setString("K", "four");
                  },
                  "K", true, -2, -2, "", "four"},
        ValueCase{"StringReplacedByInt",
                  [](SettingsStore& s) {
                    s.setString("K", "four");
                    s.setInt("K", 4);
                  },
                  "K", true, 0, 4, "dflt", "dflt"},
        ValueCase{"Deleted",
                  [](SettingsStore& s) {
                    s.setInt("K", 4);
                    s.deleteKey("K");
                  },
                  "K", false, 8, 8, "dflt", "dflt"},
        ValueCase{"DeletedThenWritten",
                  [](SettingsStore& s) {
                    // Three changes to one key within one save: the deletion must neither outlive
                    // the write after it nor bring back the old string.
                    s.setString("K", "old");
                    s.deleteKey("K");
                    s.setInt("K", 11);
                  },
                  "K", true, 0, 11, "", ""},
        ValueCase{"DeletingAbsentKey", [](SettingsStore& s) { s.deleteKey("K"); }, "K", false, 1, 1,
                  "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the deletion and the change of type meet rows that are already in the file, whereas the
// cases above change a key before its first save.
TEST_F(SettingsStoreTest, SavedDeleteAndOverwriteAcrossReopens) {
  {
    auto store = open();
    store->setInt("A", 1);
    store->setString("B", "bee");
    store->setInt("C", 3);
    store->save();
  }
  {
    auto store = open();
    // Three entries show that the first save is complete before the second store changes it.
    EXPECT_EQ(store->entries().size(), 3u);
    store->deleteKey("A");
    store->setString("C", "three");
    store->save();
  }
  auto store = open();
  EXPECT_FALSE(store->hasKey("A"));
  EXPECT_EQ(store->getString("B"), "bee");
  EXPECT_EQ(store->getString("C"), "three");
  EXPECT_EQ(store->getInt("C", -1), -1);
}

// A page keeps a copy of the file elsewhere and brings it up to date when the count moves: only a
// save that wrote something moves it.
TEST_F(SettingsStoreTest, CommitsCountTheSavesThatWroteSomething) {
  // The count belongs to the open store and starts at zero.
  auto store = open();
  EXPECT_EQ(store->commits(), 0u);
  store->save();
  EXPECT_EQ(store->commits(), 0u) << "nothing to write";
  store->setInt("A", 1);
  store->save();
  EXPECT_EQ(store->commits(), 1u);
  store->save();
  EXPECT_EQ(store->commits(), 1u);
  // Two changes go into one save, one of them the deletion of a key that never existed, and the
  // count rises from 1 to 2: it counts saves, not keys.
  store->setInt("A", 2);
  store->deleteKey("B");
  store->save();
  EXPECT_EQ(store->commits(), 2u);
  store->deleteKey("A");
  store->save();
  EXPECT_EQ(store->commits(), 3u) << "a deletion is written too";
}

// ---- durability ----

TEST_F(SettingsStoreTest, WritesWithoutSaveAreLostWhenTheStoreGoes) {
  {
    auto store = open();
    store->setInt("A", 1);
    store->setInt("KEEP", 5);
    store->save();
    // An overwrite, a new key and a deletion are all left pending, so that each kind of change is
    // shown to be dropped when the store closes.
    store->setInt("A", 2);
    store->setInt("B", 3);
    store->deleteKey("KEEP");
  }  // no save
  auto store = open();
  EXPECT_EQ(store->getInt("A"), 1);
  EXPECT_FALSE(store->hasKey("B"));
  EXPECT_EQ(store->getInt("KEEP"), 5);
}

// The parent closes its store before the fork, because an SQLite connection must not be carried
// into a child. The child opens its own store, with its own log.
TEST_F(SettingsStoreTest, ProcessEndingAbruptlyKeepsWhatItSavedAndLosesTheRest) {
  {
    auto store = open();
    store->setInt("A", 1);
    store->save();
  }
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log log;
    log.setEcho(false);
    auto store = SettingsStore::open(file_, log);
    store->setInt("A", 2);
    store->setString("B", "saved");
    store->save();
    store->setInt("A", 3);
    store->setInt("C", 9);
    _exit(0);  // no destructor, no close: as if the game had crashed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The saved commit sits only in the write-ahead journal; reopening must recover it.
  fs::path wal = file_;
  // The += appends to the file name itself, giving settings.db-wal; the / operator would have
  // looked inside a folder called settings.db.
  wal += "-wal";
  // A clean close would have emptied the journal into the file and removed it. Finding it with
  // content proves that the reopening below has something to recover.
  ASSERT_TRUE(fs::exists(wal) && fs::file_size(wal) > 0);

  auto store = open();
  EXPECT_EQ(store->getInt("A"), 2);
  EXPECT_EQ(store->getString("B"), "saved");
  EXPECT_FALSE(store->hasKey("C"));
  EXPECT_TRUE(log_.lines().empty());
}

// Each round writes its own number under all eight keys and a string whose length follows from it,
// so any mixture of two saves shows. Round 5003, for example, leaves 5003 under K0 to K7 and a
// string of 3 bytes.
TEST_F(SettingsStoreTest, KilledWhileSavingLeavesOneWholeSave) {
  constexpr int kKeys = 8;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    close(ready[0]);
    Log log;
    log.setEcho(false);
    auto store = SettingsStore::open(file_, log);
    // Far more rounds than the child is expected to finish, so that the kill lands while it is
    // still saving.
    for (int round = 1; round <= 100000; ++round) {
      for (int k = 0; k < kKeys; ++k) store->setInt("K" + std::to_string(k), round);
      store->setString("S", std::string(static_cast<size_t>(round % 5000), 'x'));
      store->save();
      // The byte goes out only after the first save has returned, so the parent never kills a
      // child that has nothing saved yet.
      if (round == 1) {
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(2);
      }
    }
    _exit(0);
  }
  // The parent gives up its own writing end first: should the child die early, the read below then
  // ends with 0 instead of waiting for ever.
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);

  auto store = open();
  int32_t round = store->getInt("K0", -1);
  // At least round 1 must be there, because its save ended before the byte was sent; which later
  // round is found depends on when the kill struck.
  ASSERT_GE(round, 1);
  for (int k = 1; k < kKeys; ++k) EXPECT_EQ(store->getInt("K" + std::to_string(k), -1), round);
  EXPECT_EQ(store->getString("S").size(), static_cast<size_t>(round % 5000));
  EXPECT_TRUE(log_.lines().empty());
}

// SQLite records the write-ahead mode in the file, so an ordinary connection that sets nothing
// itself still reports it.
TEST_F(SettingsStoreTest, FileUsesTheWriteAheadJournal) {
  makeStore(1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.string().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  // The text belongs to the statement and has to be compared before the statement is finalized.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// Saves commit into the write-ahead journal at once; the checkpoints that make them durable run
// beside the game, and the last one when the store goes. The file itself, read without its
// journal, then holds every save.
TEST_F(SettingsStoreTest, EverySaveReachesTheFileItselfByTheTimeTheStoreGoes) {
  {
    auto store = open();
    for (int i = 0; i < 40; ++i) {
      store->setInt("HI_SCORE", i);
      store->save();
    }
    store->setString("NAME", "last");
    store->save();
  }
  sqlite3* db = nullptr;
  // With immutable=1 SQLite takes the file as unchanging and ignores any journal beside it, so
  // only what the checkpoints brought over is seen. The parameter counts only because the file is
  // opened with SQLITE_OPEN_URI.
  const std::string uri = "file:" + file_.string() + "?immutable=1";
  ASSERT_EQ(sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
            SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key", -1, &s, nullptr),
            SQLITE_OK);
  std::vector<std::string> rows;
  // SQLite turns the stored integer into text on request, so both kinds of row are read the same
  // way and the last of the forty saves shows as HI_SCORE=39.
  while (sqlite3_step(s) == SQLITE_ROW)
    rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + "=" +
                   reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
  sqlite3_finalize(s);
  sqlite3_close(db);
  EXPECT_EQ(rows, (std::vector<std::string>{"HI_SCORE=39", "NAME=last"}));
}

// The checkpoints run on a lane of the worker pool that decodes never take: with every decoding
// thread busy and fifty decodes queued behind them, the first save, which waits for the store's
// first checkpoint, still ends.
TEST_F(SettingsStoreTest, ASaveEndsWhileDecodesFillTheWorkerPool) {
  test::BusyLane decodes(WorkerPool::shared(), WorkLane::Decode, 50);
  // The save runs on a thread of its own so that this one can stop waiting after kHangGuard.
  auto saving = std::async(std::launch::async, [&] {
    auto store = open();
    store->setInt("HI_SCORE", 1);
    store->save();
  });
  // An EXPECT, not an ASSERT: returning here would destroy the future, which waits for its task,
  // before the decodes are released, and a blocked save would then hang the test.
  EXPECT_EQ(saving.wait_for(test::kHangGuard), std::future_status::ready)
      << "the checkpoint waited for the decodes";
  // No queued decode has run yet, so the save really ended while the lane was full.
  EXPECT_EQ(decodes.ran(), 0u);
  decodes.release();
  // Passes on an exception thrown while opening or saving, which would otherwise go unnoticed.
  saving.get();
  EXPECT_EQ(open()->getInt("HI_SCORE"), 1);
}

// ---- damaged files ----

struct DamageCase {
  // A way to spoil the file before the store first sees it. The fixture is passed along for the
  // cases that start from a good store.
  const char* name;
  std::function<void(SettingsStoreTest&, const fs::path&)> damage;
};

class SettingsStoreDamage : public SettingsStoreTest,
                            public ::testing::WithParamInterface<DamageCase> {};

// Every kind of damage must end the same way: an empty working store, one log line naming the new
// file, and the old bytes kept untouched under that name.
TEST_P(SettingsStoreDamage, FileIsMovedAsideAndAFreshStoreStarts) {
  GetParam().damage(*this, file_);
  // Taken before the store opens, since opening moves the file away.
  const std::string damagedBytes = readBytes(file_);

  auto store = open();
  EXPECT_TRUE(store->entries().empty());
  ASSERT_EQ(log_.lines().size(), 1u);
  const std::string& line = log_.lines()[0];
  EXPECT_NE(line.find("cannot be read"), std::string::npos) << line;
  EXPECT_NE(line.find("moved it to"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;

  auto moved = movedAside();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_NE(line.find(moved[0].filename().string()), std::string::npos) << line;
  EXPECT_EQ(readBytes(moved[0]), damagedBytes);

  // The fresh store is a working one.
  store->setInt("SCORE", 40);
  store->save();
  store.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("SCORE"), 40);
  // Still one line and one moved file: the fresh store is not itself taken for a damaged one when
  // it is reopened.
  EXPECT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(movedAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreDamage,
    ::testing::Values(
        DamageCase{"GarbageBytes",
                   [](SettingsStoreTest&, const fs::path& f) {
                     std::string bytes;
                     // A fixed start makes the same bytes on every run. It must not be zero,
                     // because these shifts and exclusive-ors would then yield only zeros.
                     uint32_t x = 2463534242u;
                     for (int i = 0; i < 8192; ++i) {
                       x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                       bytes += static_cast<char>(x);
                     }
                     writeBytes(f, bytes);
                   }},
        DamageCase{"TextFile",
                   [](SettingsStoreTest&, const fs::path& f) { writeBytes(f, "SCORE=10\n"); }},
        DamageCase{"TruncatedStore",
                   [](SettingsStoreTest& t, const fs::path& f) {
                     t.makeStore(400);
                     // The first page, with SQLite's header, survives, so the file still begins
                     // like a proper database and the loss lies further back.
                     fs::resize_file(f, fs::file_size(f) / 2);
                   }},
        DamageCase{"ScribbledPage",
                   [](SettingsStoreTest& t, const fs::path& f) {
                     t.makeStore(400);
                     std::string bytes = readBytes(f);
                     ASSERT_GT(bytes.size(), 3 * 4096u);
                     // Overwrites the 192 bytes from 8200 to 8391, inside the third page of 4096
                     // bytes, and leaves the header and the file's length as they were. The size
                     // check above keeps the writes within the string.
                     for (size_t i = 2 * 4096 + 8; i < 2 * 4096 + 200; ++i) bytes[i] = '\xee';
                     writeBytes(f, bytes);
                   }},
        DamageCase{"ForeignDatabase",
                   [](SettingsStoreTest&, const fs::path& f) {
                     // A sound SQLite file, but with another program's table: being readable as a
                     // database is not enough to be taken as a store.
                     rawSql(f, "CREATE TABLE scores (name TEXT, points INTEGER);"
                               "INSERT INTO scores VALUES ('a', 1);");
                   }},
        // A version above ours is a newer build's (store_newer_writer_test.cpp); none below
        // ours was ever written.
        DamageCase{"SchemaVersionBelowOurs",
                   [](SettingsStoreTest& t, const fs::path& f) {
                     t.makeStore(1);
                     rawSql(f, "PRAGMA user_version = -3");
                   }},
        DamageCase{"NotUtf8",
                   [](SettingsStoreTest&, const fs::path& f) {
                     rawSql(f, "PRAGMA encoding = 'UTF-16le'; PRAGMA application_id = 1381126996;"
                               "PRAGMA user_version = 1;"
                               "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                               "NOT NULL, value NOT NULL, CHECK ((kind = 0 AND typeof(value) = "
                               "'integer' AND value BETWEEN -2147483648 AND 2147483647) OR (kind "
                               "= 1 AND typeof(value) = 'text')));"
                               "INSERT INTO settings VALUES ('NAME', 1, 'roach');");
                   }},
        DamageCase{"ExtraTrigger",
                   [](SettingsStoreTest& t, const fs::path& f) {
                     // The table and its row are in order, but every insert would empty the table
                     // again, so the store could not keep what it saves.
                     t.makeStore(1);
                     rawSql(f, "CREATE TRIGGER t AFTER INSERT ON settings BEGIN "
                               "DELETE FROM settings; END;");
                   }},
        DamageCase{"MalformedRow", [](SettingsStoreTest& t, const fs::path& f) {
                     t.makeStore(1);
                     rawSql(f, "PRAGMA ignore_check_constraints = ON;"
                               "INSERT INTO settings VALUES ('SCORE', 0, 'not a number');");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, ADamagedFileNeverOverwritesAnEarlierOne) {
  writeBytes(file_, "first damaged file, not a database at all");
  // The returned store is dropped at once. It leaves a fresh file in place, which the next write
  // turns into the second damaged one.
  open();
  writeBytes(file_, "second damaged file, not a database either");
  open();
  // Both moves can fall within the same second and so ask for the same dated name; two files must
  // be there even then.
  auto moved = movedAside();
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents = {readBytes(moved[0]), readBytes(moved[1])};
  // A folder is listed in no particular order, so the contents are sorted before they are
  // compared.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents[0], "first damaged file, not a database at all");
  EXPECT_EQ(contents[1], "second damaged file, not a database either");
  EXPECT_EQ(log_.lines().size(), 2u);
}

// SQLite itself treats a file of no bytes as a new database, so the store must start in it without
// a log line or a moved file.
TEST_F(SettingsStoreTest, EmptyFileIsANewStoreNotADamagedOne) {
  writeBytes(file_, "");
  auto store = open();
  store->setInt("A", 1);
  store->save();
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_TRUE(movedAside().empty());
  store.reset();
  EXPECT_EQ(open()->getInt("A"), 1);
}

// ---- several copies, full disks, read-only folders ----

// Copies of the game started at the same moment on a fresh folder each open the store; every one
// of them must come up with a whole store, whichever made the table.
TEST_F(SettingsStoreTest, CopiesOpeningAFreshFileAtOnceAllGetTheStore) {
  constexpr int kCopies = 6;
  for (int round = 0; round < 5; ++round) {
    // The last round's store closed at the end of the loop body and took its journal along, so
    // removing the file leaves a clean start.
    fs::remove(file_);
    // The pipe is the starting signal: nothing is ever written to it, and a read returns 0 once
    // every copy of its writing end is closed.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
      pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        // Each child inherits the writing end too and has to close its own copy, or the reads
        // would never end.
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) != 0) _exit(3);  // all start when the pipe closes
        Log log;
        log.setEcho(false);
        try {
          auto store = SettingsStore::open(file_, log);
          store->setInt("COPY" + std::to_string(i), i);
          store->save();
          for (const auto& line : log.lines()) fprintf(stderr, "%s\n", line.c_str());
          // A copy passes only with an empty log, so one that took a half-made file for a damaged
          // one is caught. The status tells the cases apart: 3 for the pipe, 4 for a logged line,
          // 5 for an exception.
          _exit(log.lines().empty() ? 0 : 4);
        } catch (const std::exception& e) {
          fprintf(stderr, "%s\n", e.what());
          _exit(5);
        }
      }
      children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "round " << round << ", status " << status;
    }
    auto store = open();
    // Each copy saved a key of its own, so finding all six shows that no copy replaced the store
    // another was using.
    for (int i = 0; i < kCopies; ++i) EXPECT_EQ(store->getInt("COPY" + std::to_string(i), -1), i);
    EXPECT_TRUE(movedAside().empty());
  }
}

// The write-ahead journal is cut back after checkpoints, so that many saves never make it grow
// until it fills a nearly full disk.
TEST_F(SettingsStoreTest, JournalStaysSmallOverManySaves) {
  auto store = open();
  fs::path wal = file_;
  wal += "-wal";
  uintmax_t largest = 0;
  for (int i = 0; i < 1500; ++i) {
    store->setInt("HI_SCORE", i);
    // The length runs from 0 to 1800 bytes in steps of 300, so the rows keep growing and
    // shrinking.
    store->setString("CAMERA_IMAGE", std::string(static_cast<size_t>(i % 7) * 300, 'q'));
    store->save();
    std::error_code ec;
    // If the journal is missing, this form of file_size gives the largest possible number instead
    // of throwing, and the limit below then fails.
    largest = std::max(largest, fs::file_size(wal, ec));
  }
  // At a page of 4096 bytes or more for each save, 1500 saves would come to over 6 MB if the
  // journal were never cut back.
  EXPECT_LT(largest, 200u * 1024u);
  store.reset();
  EXPECT_EQ(open()->getInt("HI_SCORE"), 1499);
}

// A read-only folder holding a valid store: the game plays with the saved values and saves
// nothing. Run in a child without root's right to write anywhere.
TEST_F(SettingsStoreTest, ReadOnlyFolderPlaysWithTheStoredValues) {
  {
    auto store = open();
    store->setInt("HI_SCORE", 915);
    store->setString("NAME", "kept");
    store->save();
  }
  ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
  // The folder is locked as well as the file, since SQLite could otherwise still create a journal
  // beside it.
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Root is not held back by the mode bits. The group has to change first: once the user has
    // changed, the process may no longer change its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(9);
    Log log;
    log.setEcho(false);
    try {
      auto store = SettingsStore::open(file_, log);
      if (!store->readOnly()) _exit(2);
      if (store->getInt("HI_SCORE") != 915 || store->getString("NAME") != "kept") _exit(3);
      store->setInt("HI_SCORE", 1);
      store->save();  // does nothing, and does not fail
      // The new score counts for the running game although it is not stored, so the store still
      // takes writes in memory.
      if (store->getInt("HI_SCORE") != 1) _exit(4);
      if (log.lines().size() != 1 || log.lines()[0].find("without saving") == std::string::npos)
        _exit(5);
      // As the game opens it, with the folder's lock, which no file of the folder can hold.
      store.reset();
      store = SettingsStore::open(file_, log, SettingsStore::Locking::Folder);
      if (!store->readOnly() || store->getInt("HI_SCORE") != 915) _exit(7);
    } catch (const std::exception& e) {
      fprintf(stderr, "%s\n", e.what());
      _exit(6);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The rights come back before the exit status is checked, because a failed ASSERT returns at
  // once and the clean-up could then not empty the folder.
  chmod(dir_.c_str(), 0755);
  chmod(file_.c_str(), 0644);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(open()->getInt("HI_SCORE"), 915);
}

// A save that fails because the disk is full keeps its writes and succeeds once there is room
// again. The full disk is a file-size limit in a child: writes past it fail as on a full disk.
TEST_F(SettingsStoreTest, ASaveThatFoundTheDiskFullSucceedsOnceThereIsRoom) {
  // Makes the file so that the child has something to measure. Nothing is saved, so 214 does not
  // outlast this statement.
  open()->setInt("HI_SCORE", 214);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    Log log;
    log.setEcho(false);
    try {
      auto store = SettingsStore::open(file_, log);
      rlimit room{};
      if (getrlimit(RLIMIT_FSIZE, &room) != 0) _exit(2);
      // Only the soft limit is lowered below. The hard limit stays, so the child may raise the
      // soft one again without special rights.
      rlimit full = room;
      std::error_code ec;
      // The limit holds for each file, the journal included. It is 64 KB, or the file's present
      // size if that is more, and the 256 KB photo is meant not to fit.
      full.rlim_cur = std::max<uintmax_t>(fs::file_size(file_, ec), 64 * 1024);
      if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(2);
      const std::string photo(256 * 1024, 'p');
      store->setString("CAMERA_IMAGE", photo);
      store->setInt("HI_SCORE", 300);
      store->save();
      if (log.lines().empty() || log.lines().back().find("save failed") == std::string::npos)
        _exit(3);
      if (setrlimit(RLIMIT_FSIZE, &room) != 0) _exit(2);
      const size_t failures = log.lines().size();
      // Nothing is set again before this save, so it can succeed only with the writes that the
      // failed one kept. An unchanged number of log lines means it did.
      store->save();
      if (log.lines().size() != failures) _exit(4);
      store.reset();
      auto again = SettingsStore::open(file_, log);
      // Both values must be there: the small score failed together with the large photo and must
      // arrive with it.
      if (again->getInt("HI_SCORE") != 300 || again->getString("CAMERA_IMAGE") != photo) _exit(5);
    } catch (const std::exception& e) {
      fprintf(stderr, "%s\n", e.what());
      _exit(6);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(open()->getInt("HI_SCORE"), 300);
}

// ---- what no store can be made of ----

// Whatever stands where the file should be, the message that stops the game names the file.
TEST_F(SettingsStoreTest, SomethingThatIsNoFileStopsTheStoreNamingTheFile) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"LinkToDevNull", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }},
      {"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},
      {"Folder", [](const fs::path& f) { fs::create_directory(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(file_);
    try {
      open();
      ADD_FAILURE() << "a store was made";
    } catch (const std::runtime_error& e) {
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with the store's name and the path.
      EXPECT_EQ(std::string(e.what()).rfind("settings store: " + file_.string() + ": ", 0), 0u)
          << e.what();
    }
    // Unlike a damaged file, these are left where they stand.
    EXPECT_TRUE(movedAside().empty());
    // Clears the path for the next case; for the link this removes the link itself, not the device
    // it points to.
    fs::remove_all(file_);
  }
}

// ---- strings longer than the store loads ----

TEST_F(SettingsStoreTest, AStringOverTheLimitIsLeftInTheFileUnread) {
  // The limit itself is still loaded, and one byte more is not. Setting and saving the longer
  // string works, since the length is judged when a store opens.
  const size_t most = SettingsStore::kMostValueBytes;
  const std::string atTheLimit(most, 'a');
  {
    auto store = open();
    store->setString("AT_THE_LIMIT", atTheLimit);
    store->setString("CAMERA_IMAGE", std::string(most + 1, 'o'));
    store->setInt("HI_SCORE", 5);
    store->save();
  }
  auto store = open();
  EXPECT_EQ(store->getString("AT_THE_LIMIT"), atTheLimit);
  // A withheld key counts as absent to hasKey(), so withheld() is the only way to tell it from one
  // that was never written.
  EXPECT_TRUE(store->withheld("CAMERA_IMAGE"));
  EXPECT_FALSE(store->hasKey("CAMERA_IMAGE"));
  EXPECT_FALSE(store->withheld("AT_THE_LIMIT"));
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find(file_.string() + ": the value under CAMERA_IMAGE is over"),
            std::string::npos)
      << log_.lines()[0];

  // Saves of other keys leave it where it is.
  store->setInt("HI_SCORE", 6);
  // The save must not take the unread string for a deleted one; the reopened store finds it still
  // over the limit.
  store->save();
  store.reset();
  store = open();
  EXPECT_TRUE(store->withheld("CAMERA_IMAGE"));
  EXPECT_EQ(store->getInt("HI_SCORE"), 6);

  // Written anew, it is an ordinary value again.
  store->setString("CAMERA_IMAGE", "small");
  EXPECT_FALSE(store->withheld("CAMERA_IMAGE"));
  store->save();
  store.reset();
  store = open();
  EXPECT_EQ(store->getString("CAMERA_IMAGE"), "small");
  EXPECT_FALSE(store->withheld("CAMERA_IMAGE"));
}

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS"); -1 when there is none.
long statusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  // For a line such as "VmRSS:   5120 kB" the part after the colon goes to stol, which skips the
  // blanks and stops at the unit, giving 5120.
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Not even for a moment: the peak of the process's memory while the store opens stays far below
// the string's size.
TEST_F(SettingsStoreTest, AStringOverTheLimitIsNeverInMemory) {
  makeStore(1);
  // SQLite builds the 48,000,000 bytes itself, but inside this process, so the peak is already
  // high by now and has to be started over before the store is measured.
  rawSql(file_, "INSERT INTO settings VALUES ('CAMERA_IMAGE', 1, CAST(zeroblob(48000000) AS TEXT))");
  // Writing 5 starts the peak over from the memory in use now.
  if (!(std::ofstream("/proc/self/clear_refs") << "5").flush() || statusKb("VmHWM") < 0)
    GTEST_SKIP() << "the system keeps no peak that can be started over";
  const long before = statusKb("VmRSS");
  auto store = open();
  EXPECT_TRUE(store->withheld("CAMERA_IMAGE"));
  // Opening may add at most 16 MB to the memory in use before it, while the string alone would
  // take about 46,900 KB.
  EXPECT_LT(statusKb("VmHWM") - before, 16 * 1024);
}

TEST_F(SettingsStoreTest, MissingFolderIsCreated) {
  // Neither a nor b exists yet, so the store has to create more than one level of folders.
  file_ = dir_ / "a" / "b" / "settings.db";
  open()->setInt("A", 1);
  EXPECT_TRUE(fs::exists(file_));
}

}  // namespace
}  // namespace rr
