// The application services: data-folder files confined to their folder, local time, the system's
// description, frame values and permissions.
#include "platform/services/services.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

using test::readBytes;
using test::writeBytes;

test::TestGameOptions fixtureOptions() {
  return test::TestGameOptions{
      .assets = fs::path(RR_SOURCE_DIR) / "tests/fixtures/routines", .registerGame = false};
}

class ServicesFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    outside_ = test::freshTempDir("outside");
    writeBytes(outside_ / "secret.txt", "outside");
    game_ = std::make_unique<test::TestGame>(fixtureOptions());
    data_ = game_->dataDir();
    fs::create_symlink(outside_, data_ / "escape");
    fs::create_directories(data_ / "sub");
    fs::create_directory_symlink(data_ / "sub", data_ / "inner");
    writeBytes(data_ / "sub" / "a.txt", "inside");
  }
  void TearDown() override {
    game_.reset();
    fs::remove_all(outside_);
  }
  Services& services() { return game_->engine().services(); }

  fs::path outside_;
  fs::path data_;
  std::unique_ptr<test::TestGame> game_;
};

TEST_F(ServicesFiles, NamesThatLeaveTheDataFolderAreRefused) {
  struct Case {
    std::string name;
    bool allowed;
  };
  const std::string outsideFile = (outside_ / "secret.txt").string();
  const std::string outsideName = outside_.filename().string();
  const std::vector<Case> cases = {
      {"sub/a.txt", true},
      {"./sub/a.txt", true},
      {"sub//a.txt", true},
      {"inner/a.txt", true},  // a link that stays inside
      {"not-yet-there.png", true},
      {"", false},
      {outsideFile, false},
      {"/" + outsideName, false},
      {"../" + outsideName + "/secret.txt", false},
      {"sub/../../" + outsideName + "/secret.txt", false},
      {"sub/../sub/a.txt", false},  // ".." is refused even when it would come back
      {"..", false},
      {"escape/secret.txt", false},  // a link that leads out
      {"escape", false},
      {std::string("sub/a.txt\0/../x", 15), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\"");
    auto path = services().dataFile(c.name);
    EXPECT_EQ(path.has_value(), c.allowed);
    if (!c.allowed) {
      EXPECT_FALSE(services().fileExists(c.name));
      EXPECT_FALSE(services().deleteFile(c.name));
      EXPECT_FALSE(services().copyFile("sub/a.txt", c.name));
      EXPECT_FALSE(services().copyFile(c.name, "copied.txt"));
      EXPECT_FALSE(services().createFolder(c.name));
      EXPECT_FALSE(services().folderExists(c.name));
    }
  }
  EXPECT_EQ(readBytes(outside_ / "secret.txt"), "outside");
  EXPECT_FALSE(fs::exists(data_ / "copied.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(outside_), fs::directory_iterator()), 1);
}

TEST_F(ServicesFiles, FileAndFolderOperationsInsideTheFolder) {
  Services& s = services();
  EXPECT_TRUE(s.fileExists("sub/a.txt"));
  EXPECT_FALSE(s.fileExists("sub"));  // a folder is no file
  EXPECT_TRUE(s.folderExists("sub"));
  EXPECT_FALSE(s.folderExists("sub/a.txt"));

  EXPECT_TRUE(s.createFolder("shots/2024"));
  EXPECT_TRUE(s.folderExists("shots/2024"));
  EXPECT_TRUE(s.createFolder("shots/2024"));  // already there
  EXPECT_FALSE(s.createFolder("sub/a.txt/x"));  // under a file

  EXPECT_TRUE(s.copyFile("sub/a.txt", "shots/2024/a.txt"));
  EXPECT_EQ(readBytes(data_ / "shots/2024/a.txt"), "inside");
  writeBytes(data_ / "sub" / "b.txt", "other");
  EXPECT_FALSE(s.copyFile("sub/b.txt", "shots/2024/a.txt"));  // never overwrites
  EXPECT_EQ(readBytes(data_ / "shots/2024/a.txt"), "inside");
  EXPECT_FALSE(s.copyFile("missing.txt", "shots/missing.txt"));
  EXPECT_FALSE(s.copyFile("sub/a.txt", "no-such-folder/a.txt"));

  EXPECT_TRUE(s.deleteFile("shots/2024/a.txt"));
  EXPECT_FALSE(s.fileExists("shots/2024/a.txt"));
  EXPECT_FALSE(s.deleteFile("shots/2024/a.txt"));
  EXPECT_FALSE(s.deleteFile("shots/2024"));  // folders are not deleted as files
  EXPECT_TRUE(s.folderExists("shots/2024"));
}

TEST(ServicesWithoutDataFolder, RefuseEveryName) {
  test::TestGame game(fixtureOptions());
  Services& s = game.engine().services();
  s.setDataPath({});
  EXPECT_EQ(s.dataFile("a.txt"), std::nullopt);
  EXPECT_FALSE(s.createFolder("x"));
}

std::time_t toTime(const LocalDateTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST(ServicesClock, NowIsTheLocalTimeUnlessOverridden) {
  test::TestGame game(fixtureOptions());
  Services& s = game.engine().services();
  std::time_t before = std::time(nullptr);
  LocalDateTime now = s.now();
  std::time_t after = std::time(nullptr);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  // Round trip through the local calendar: the fields are local time, not UTC.
  EXPECT_GE(toTime(now), before);
  EXPECT_LE(toTime(now), after);

  s.setClockOverride([] { return LocalDateTime{2024, 3, 7, 9, 5, 2}; });
  LocalDateTime fixed = s.now();
  EXPECT_EQ(fixed.year, 2024);
  EXPECT_EQ(fixed.month, 3);
  EXPECT_EQ(fixed.day, 7);
  EXPECT_EQ(fixed.hour, 9);
  EXPECT_EQ(fixed.minute, 5);
  EXPECT_EQ(fixed.second, 2);
}

TEST(ServicesSystem, DescribesTheRunningSystem) {
  test::TestGame game(fixtureOptions());
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
  EXPECT_EQ(game.engine().services().operatingSystem(),
            std::string(u.sysname) + " " + u.release + " " + u.machine);
}

TEST(ServicesFrame, ScreenFrameTimeAndRandomComeFromTheEngine) {
  auto options = fixtureOptions();
  options.screenWidth = 360;
  options.screenHeight = 640;
  options.seed = 77;
  test::TestGame a(options), b(options);
  Services& s = a.engine().services();
  EXPECT_EQ(s.screenWidth(), 360);
  EXPECT_EQ(s.screenHeight(), 640);
  EXPECT_FLOAT_EQ(s.deltaTime(), 1.0f / 40.0f);
  EXPECT_EQ(s.randomRange(5, 5), 5);
  for (int i = 0; i < 200; ++i) {
    int v = s.randomRange(-3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
    // The same seed replays the same draws.
    EXPECT_EQ(v, b.engine().services().randomRange(-3, 4));
  }
}

TEST(ServicesPermissions, DesktopGrantsEveryPermissionAndCanBeReplaced) {
  test::TestGame game(fixtureOptions());
  Services desktop(game.engine().video(), game.engine().clock(), game.engine().random());
  EXPECT_TRUE(desktop.permissions().has("android.permission.WRITE_EXTERNAL_STORAGE"));
  desktop.permissions().request("android.permission.WRITE_EXTERNAL_STORAGE");
  EXPECT_TRUE(desktop.permissions().has("android.permission.WRITE_EXTERNAL_STORAGE"));

  auto fake = std::make_unique<test::FakePermissions>();
  fake->grant = false;
  desktop.setPermissions(std::move(fake));
  EXPECT_FALSE(desktop.permissions().has("android.permission.WRITE_EXTERNAL_STORAGE"));
  desktop.setPermissions(nullptr);
  EXPECT_TRUE(desktop.permissions().has("anything"));
}

TEST(ServicesBase64, DecodesStrictly) {
  test::TestGame game(fixtureOptions());
  Services& s = game.engine().services();
  EXPECT_EQ(s.base64Decode("Zm9v"), (std::vector<uint8_t>{'f', 'o', 'o'}));
  EXPECT_EQ(s.base64Decode("Zm9v\n"), std::nullopt);
}

}  // namespace
}  // namespace rr
