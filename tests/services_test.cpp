// The application services: data-folder files confined to their folder, the local date and time,
// the system's description, the devices' screen size and frame time, random integers, permissions
// and Base64.
#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/base64.h"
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

// Sets TZ for the length of a test and puts the old value back afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

// The calendar fields of a UTC instant moved by `offsetSeconds`, worked out without the zone rules.
LocalDateTime shiftedUtc(std::time_t t, long offsetSeconds) {
  std::time_t shifted = t + offsetSeconds;
  std::tm tm{};
  ::gmtime_r(&shifted, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// "year-month-day hour:minute:second", plain decimal numbers.
std::string shown(const LocalDateTime& t) {
  return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) +
         " " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
         std::to_string(t.second);
}

std::time_t wallSeconds() {
  return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

// The share screen names its files after the local date and time: the fields are the calendar of
// the user's zone, months and years counted as people count them.
struct ZoneCase {
  const char* name;
  const char* tz;
  long offsetSeconds;  // east of UTC
};

class ServicesClock : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ServicesClock, NowIsTheCalendarOfTheLocalZone) {
  const ZoneCase& c = GetParam();
  TimeZone zone(c.tz);
  test::TestGame game(fixtureOptions());
  std::time_t before = wallSeconds();
  LocalDateTime now = game.engine().services().now();
  std::time_t after = wallSeconds();
  bool within = false;
  for (std::time_t t = before; t <= after && !within; ++t)
    within = shown(now) == shown(shiftedUtc(t, c.offsetSeconds));
  EXPECT_TRUE(within) << shown(now) << " is not between "
                      << shown(shiftedUtc(before, c.offsetSeconds)) << " and "
                      << shown(shiftedUtc(after, c.offsetSeconds));
}

INSTANTIATE_TEST_SUITE_P(Zones, ServicesClock,
                         ::testing::Values(ZoneCase{"Utc", "UTC0", 0},
                                           ZoneCase{"HalfHourEast", "<+0530>-5:30", 19800},
                                           ZoneCase{"West", "<-03>3", -10800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServicesClockOverride, StandsInForTheClockUntilCleared) {
  TimeZone zone("UTC0");
  test::TestGame game(fixtureOptions());
  Services& s = game.engine().services();
  s.setClockOverride([] { return LocalDateTime{2024, 3, 7, 9, 5, 2}; });
  EXPECT_EQ(shown(s.now()), "2024-3-7 9:5:2");
  s.setClockOverride({});
  EXPECT_GE(s.now().year, 2024);
}

// The kernel's own files say what the system is; the description names it and its release, on
// one line.
TEST(ServicesSystem, NamesTheKernelAndItsRelease) {
  std::string type = readBytes("/proc/sys/kernel/ostype");
  std::string release = readBytes("/proc/sys/kernel/osrelease");
  if (type.empty() || release.empty()) GTEST_SKIP() << "no kernel description in /proc here";
  auto firstLine = [](std::string text) { return text.substr(0, text.find('\n')); };
  test::TestGame game(fixtureOptions());
  std::string description = game.engine().services().operatingSystem();
  EXPECT_EQ(description.rfind(firstLine(type) + " " + firstLine(release) + " ", 0), 0u)
      << description;
  EXPECT_EQ(description.find('\n'), std::string::npos) << description;
}

// What the game reads each frame comes from the devices the engine runs on, not from the
// reference screen or the usual frame rate.
struct DeviceCase {
  const char* name;
  int width, height;
  double frameSeconds;
};

class ServicesDevices : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(ServicesDevices, ScreenSizeAndFrameTimeAreTheDevices) {
  const DeviceCase& c = GetParam();
  auto options = fixtureOptions();
  options.screenWidth = c.width;
  options.screenHeight = c.height;
  options.frameSeconds = c.frameSeconds;
  test::TestGame game(options);
  Services& s = game.engine().services();
  EXPECT_EQ(s.screenWidth(), c.width);
  EXPECT_EQ(s.screenHeight(), c.height);
  EXPECT_FLOAT_EQ(s.deltaTime(), static_cast<float>(c.frameSeconds));
}

INSTANTIATE_TEST_SUITE_P(Devices, ServicesDevices,
                         ::testing::Values(DeviceCase{"SmallPhone", 360, 640, 1.0 / 40},
                                           DeviceCase{"LargeSlow", 1080, 1920, 0.1},
                                           DeviceCase{"FastFrames", 720, 1280, 1.0 / 120}),
                         [](const auto& info) { return std::string(info.param.name); });

// Random integers: every value of [a, b) comes up, b never; a == b gives a; a seed replays its
// draws and another seed draws others.
TEST(ServicesRandom, DrawsEveryValueOfTheHalfOpenRangeAndReplaysBySeed) {
  auto options = fixtureOptions();
  options.seed = 77;
  test::TestGame a(options), b(options);
  options.seed = 78;
  test::TestGame other(options);
  Services& s = a.engine().services();
  EXPECT_EQ(s.randomRange(5, 5), 5);
  std::map<int, int> counts;
  std::vector<int> drawn, replayed, otherSeed;
  for (int i = 0; i < 700; ++i) {
    drawn.push_back(s.randomRange(-3, 4));
    replayed.push_back(b.engine().services().randomRange(-3, 4));
    otherSeed.push_back(other.engine().services().randomRange(-3, 4));
    ++counts[drawn.back()];
  }
  EXPECT_EQ(counts.size(), 7u) << "values -3 to 3, and only those";
  EXPECT_EQ(counts.begin()->first, -3);
  EXPECT_EQ(counts.rbegin()->first, 3);
  for (auto [value, n] : counts) EXPECT_GT(n, 50) << value << " comes up too seldom";
  EXPECT_EQ(drawn, replayed);
  EXPECT_NE(drawn, otherSeed);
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

// The stored photo is a picture file in Base64: it comes back byte for byte, and the text that a
// mail program wraps into lines of 76 characters is refused.
TEST(ServicesBase64, GivesBackAPictureFileAndRefusesWrappedText) {
  std::string file = readBytes(test::gameAssets() / "pictures" / "bg_title.png");
  ASSERT_GT(file.size(), 1000u);
  std::vector<uint8_t> bytes(file.begin(), file.end());
  std::string text = base64Encode(bytes);
  test::TestGame game(fixtureOptions());
  Services& s = game.engine().services();
  EXPECT_EQ(s.base64Decode(text), bytes);
  std::string wrapped;
  for (size_t i = 0; i < text.size(); i += 76) wrapped += text.substr(i, 76) + "\r\n";
  EXPECT_EQ(s.base64Decode(wrapped), std::nullopt);
}

}  // namespace
}  // namespace rr
