// A full disk at launch: the game plays with the stored values and says once that its saves wait
// for room; the first save that finds room writes them all. Each case runs in a child with a small
// disk of its own (tests/support/small_disk.h).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/support/run_game.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;
using Locking = SettingsStore::Locking;

// What a child found wrong; it exits 1 when anything was.
class Findings {
 public:
  void expect(bool ok, const std::string& what) {
    if (!ok) failures_.push_back(what);
  }
  int status(const Log& log) const {
    if (!failures_.empty())
      for (const auto& line : log.lines()) std::fprintf(stderr, "its log: %s\n", line.c_str());
    for (const auto& f : failures_) std::fprintf(stderr, "in the child: %s\n", f.c_str());
    return failures_.empty() ? 0 : 1;
  }

 private:
  std::vector<std::string> failures_;
};

size_t linesWith(const Log& log, const std::string& text) {
  size_t n = 0;
  for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
  return n;
}

// A saved store with HI_SCORE 777 in the folder; `crashAfter`: a later save whose process ended
// before any checkpoint, so that it is in the write-ahead journal alone.
void makeStore(const fs::path& file, std::optional<int32_t> crashAfter = std::nullopt) {
  Log log;
  log.setEcho(false);
  {
    auto store = SettingsStore::open(file, log);
    store->setInt("HI_SCORE", 777);
    store->setString("NAME", "kept");
    store->save();
  }
  if (!crashAfter) return;
  pid_t child = fork();
  if (child == 0) {
    auto store = SettingsStore::open(file, log);
    store->setInt("HI_SCORE", *crashAfter);
    store->save();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

struct FullDiskCase {
  const char* name;
  bool stored;                       // a store was saved before the disk filled
  std::optional<int32_t> inJournal;  // its last save is in the journal alone
  int32_t highScore;                 // as the game reads it on the full disk
};

class StoreOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {
 protected:
  void TearDown() override { fs::remove_all(disk); }
  fs::path disk = test::freshTempDir("full-disk");
};

TEST_P(StoreOnAFullDisk, PlaysWithTheStoredValuesAndSavesOnceThereIsRoom) {
  const FullDiskCase& c = GetParam();
  const int status = test::onSmallDisk(disk, 600, [&] {
    Findings f;
    const fs::path file = disk / "data" / "settings.db";
    fs::create_directories(file.parent_path());
    if (c.stored) makeStore(file, c.inJournal);
    test::fillDisk(disk / "filler");
    Log log;
    log.setEcho(false);
    try {
      auto store = SettingsStore::open(file, log, Locking::Folder);
      f.expect(!store->readOnly(), "not read-only");
      f.expect(store->getInt("HI_SCORE") == c.highScore, "the stored high score");
      // More than fits in the pages that the files already have.
      const std::string name(64 * 1024, 'n');
      store->setInt("HI_SCORE", 901);
      store->setString("NAME", name);
      store->save();
      f.expect(log.lines().size() == 1 && linesWith(log, "saves wait for room") == 1,
               "one line says why saves wait");
      f.expect(linesWith(log, file.string()) == 1, "the line names the file");
      store->save();
      f.expect(store->commits() == 0 && log.lines().size() == 1, "still waiting, quietly");

      fs::remove(disk / "filler");
      store->save();
      f.expect(!store->waitingForRoom(), "room found");
      f.expect(linesWith(log, "the saves that waited are written") == 1, "the log says so");
      f.expect(store->commits() == 1, "the save landed");
      store.reset();
      auto again = SettingsStore::open(file, log);
      f.expect(again->getInt("HI_SCORE") == 901 && again->getString("NAME") == name,
               "the waiting writes are in the file");
      f.expect(log.lines().size() == 2, "nothing set aside");
    } catch (const std::exception& e) {
      f.expect(false, e.what());
    }
    return f.status(log);
  });
  if (status == test::kNoSmallDisk) GTEST_SKIP() << "no small disk can be mounted here";
  EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreOnAFullDisk,
                         ::testing::Values(FullDiskCase{"SavedStore", true, std::nullopt, 777},
                                           FullDiskCase{"LastSaveInTheJournal", true, 912, 912},
                                           FullDiskCase{"NoStoreYet", false, std::nullopt, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game itself on a full disk: it plays (exit 0) with what was saved.
TEST(StoreOnAFullDiskInPlay, TheGamePlaysWithTheStoredValues) {
  const fs::path disk = test::freshTempDir("full-disk-play");
  const int status = test::onSmallDisk(disk, 600, [&] {
    Findings f;
    const fs::path data = disk / "data";
    fs::create_directories(data);
    makeStore(data / "settings.db");
    test::fillDisk(disk / "filler");
    auto r = test::runGame("SDL_AUDIODRIVER=dummy", "--headless --data-dir '" + data.string() +
                                                        "' --scene Stage1 --autoplay --frames 400 "
                                                        "--set INITIAL=1 --dump -");
    f.expect(r.status == 0, "exit 0: " + r.err);
    f.expect(r.err.find("saves wait for room") != std::string::npos, "says why: " + r.err);
    try {
      f.expect(nlohmann::json::parse(r.out)["settings"]["HI_SCORE"] == 777, "the stored values");
    } catch (const std::exception& e) {
      f.expect(false, e.what());
    }
    return f.status(Log());
  });
  fs::remove_all(disk);
  if (status == test::kNoSmallDisk) GTEST_SKIP() << "no small disk can be mounted here";
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace rr
