// Where the game looks for its assets: the --assets folder alone when given, else beside the
// executable, else in the installed tree relative to the executable.
#include <gtest/gtest.h>

#include "app/assets_folder.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

// A tree laid out like an install (prefix/bin, prefix/share/game) beside a build-like folder.
class AssetsFolder : public ::testing::Test {
 protected:
  fs::path root = test::freshTempDir("assets-folder");
  fs::path bin = root / "prefix" / "bin";
  fs::path installed = root / "prefix" / "share" / "game";
  fs::path beside = bin / "assets";
  fs::path given = root / "given";
  const fs::path fromBin = fs::path("..") / "share" / "game";

  void SetUp() override { fs::create_directories(bin); }
  void TearDown() override { fs::remove_all(root); }
  static void makeAssets(const fs::path& folder) { fs::create_directories(folder / "scenes"); }
};

TEST_F(AssetsFolder, SearchOrderPicksTheFirstFolderThatHoldsScenes) {
  struct Case {
    const char* name;
    bool given, beside, installed;
    const fs::path* expected;  // null: none found
  };
  const Case cases[] = {
      {"GivenWinsOverBoth", true, true, true, &given},
      {"BesideWinsOverInstalled", false, true, true, &beside},
      {"InstalledTree", false, false, true, &installed},
      {"Nothing", false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    fs::remove_all(root);
    fs::create_directories(bin);
    if (c.given) makeAssets(given);
    if (c.beside) makeAssets(beside);
    if (c.installed) makeAssets(installed);
    AssetsSearch s = findAssets(c.given ? given : fs::path(), bin, fromBin);
    EXPECT_EQ(s.found, c.expected ? *c.expected : fs::path()) << c.name;
  }
}

TEST_F(AssetsFolder, AGivenFolderWithoutScenesIsNotPassedOverForAnother) {
  fs::create_directories(given);  // no scenes in it
  makeAssets(beside);
  AssetsSearch s = findAssets(given, bin, fromBin);
  EXPECT_TRUE(s.found.empty());
  EXPECT_EQ(s.tried, std::vector<fs::path>{given});
}

TEST_F(AssetsFolder, WhatWasTriedIsListedForTheMessage) {
  AssetsSearch s = findAssets({}, bin, fromBin);
  EXPECT_TRUE(s.found.empty());
  // The installed folder is named plainly, without "bin/..".
  EXPECT_EQ(s.tried, (std::vector<fs::path>{beside, installed}));
}

TEST_F(AssetsFolder, AFileNamedAsTheScenesFolderDoesNotCount) {
  fs::create_directories(beside);
  test::writeBytes(beside / "scenes", "not a folder");
  makeAssets(installed);
  EXPECT_EQ(findAssets({}, bin, fromBin).found, installed);
}

}  // namespace
}  // namespace rr
