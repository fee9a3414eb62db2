// The desktop's gallery: where the user's pictures folder is, the API level it reports, and
// pictures copied in under their title without ever overwriting a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/capture/gallery_names.h"
#include "platform/services/desktop_gallery.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

// One user-dirs file and the folder it should lead to. An empty `under` stands for the home folder
// itself.
struct UserDirsCase {
  const char* name;
  const char* file;  // the user-dirs file; null: none
  const char* under;  // the expected folder below home, or an absolute one
};

class UserPicturesFolderTest : public ::testing::TestWithParam<UserDirsCase> {};

// Builds a throwaway home with its own config folder, so the real user's settings play no part in
// the result.
TEST_P(UserPicturesFolderTest, ReadsTheUserDirsFile) {
  const UserDirsCase& c = GetParam();
  fs::path home = test::freshTempDir("home");
  fs::path config = home / ".config";
  fs::create_directories(config);
  // With a null file the config folder exists but is empty, which is the case that falls back to
  // Pictures.
  if (c.file) test::writeBytes(config / "user-dirs.dirs", c.file);
  fs::path want = c.under[0] == '/' ? fs::path(c.under) : home / c.under;
  // Joining a path with an empty one leaves a trailing separator, and "home/" does not compare
  // equal to "home", so the expected path is set to home outright.
  if (std::string(c.under).empty()) want = home;
  EXPECT_EQ(userPicturesFolder(home, config), want);
  fs::remove_all(home);
}

// The cases also settle what is passed over: a commented line or a relative folder gives the
// default, and of two assignments the later one wins.
INSTANTIATE_TEST_SUITE_P(
    Files, UserPicturesFolderTest,
    ::testing::Values(
        UserDirsCase{"NoFile", nullptr, "Pictures"},
        UserDirsCase{"UnderHome", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "Bilder"},
        UserDirsCase{"Absolute", "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        UserDirsCase{"HomeItself", "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
        UserDirsCase{"CommentedOut", "# XDG_PICTURES_DIR=\"$HOME/Old\"\n", "Pictures"},
        UserDirsCase{"LastAssignmentCounts",
                     "XDG_PICTURES_DIR=\"$HOME/First\"\nXDG_PICTURES_DIR=\"$HOME/Second\"\n", "Second"},
        UserDirsCase{"RelativeIsIgnored", "XDG_PICTURES_DIR=\"Pics\"\n", "Pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserPicturesFolder, NoHomeGivesNoFolder) { EXPECT_TRUE(userPicturesFolder("", "/nowhere").empty()); }

// Members are initialised in the order they are declared, and `folder`, `capture` and `gallery`
// are built from earlier ones, so `dir` has to stay first. The gallery's folder is not created
// here; the tests rely on the gallery to make it.
class DesktopGalleryTest : public ::testing::Test {
 protected:
  fs::path dir = test::freshTempDir("gallery");
  fs::path folder = dir / "Pictures" / "Roach Reveal";
  fs::path capture = dir / "screenshot.png";
  DesktopGallery gallery{folder, "Linux 6.1.0-18-amd64 x86_64"};

  void SetUp() override { test::writeBytes(capture, "picture one"); }
  void TearDown() override { fs::remove_all(dir); }
};

// The system text passed in has "18-" after its first hyphen, which is no number. Level 29 must
// therefore come from what the gallery adds ahead of it, while the original text stays readable in
// the result.
TEST_F(DesktopGalleryTest, ReportsApiLevel29SoThatTheMediaIndexWayRuns) {
  EXPECT_EQ(apiLevelOf(gallery.operatingSystem()), 29);
  EXPECT_NE(gallery.operatingSystem().find("Linux 6.1.0-18-amd64"), std::string::npos);
}

TEST_F(DesktopGalleryTest, InsertCopiesUnderTheTitleMakingTheFolder) {
  auto where = gallery.insertImage(capture.string(), "screenshot_2024_3_7_9_5_2.png", "");
  ASSERT_TRUE(where);
  EXPECT_EQ(fs::path(*where), folder / "screenshot_2024_3_7_9_5_2.png");
  EXPECT_EQ(test::readBytes(folder / "screenshot_2024_3_7_9_5_2.png"), "picture one");
  EXPECT_TRUE(fs::exists(capture));  // a copy, not a move
}

// The source picture is rewritten before each further insert, so the contents show which call
// wrote which file. Numbering starts at 2: shot.png, shot-2.png, shot-3.png.
TEST_F(DesktopGalleryTest, TakenNamesGetASuffixAndKeepTheirFiles) {
  ASSERT_TRUE(gallery.insertImage(capture.string(), "shot.png", ""));
  test::writeBytes(capture, "picture two");
  auto second = gallery.insertImage(capture.string(), "shot.png", "");
  test::writeBytes(capture, "picture three");
  auto third = gallery.insertImage(capture.string(), "shot.png", "");
  ASSERT_TRUE(second);
  ASSERT_TRUE(third);
  EXPECT_EQ(fs::path(*second), folder / "shot-2.png");
  EXPECT_EQ(fs::path(*third), folder / "shot-3.png");
  EXPECT_EQ(test::readBytes(folder / "shot.png"), "picture one");
  EXPECT_EQ(test::readBytes(folder / "shot-2.png"), "picture two");
  EXPECT_EQ(test::readBytes(folder / "shot-3.png"), "picture three");
}

class DesktopGalleryRefusal : public DesktopGalleryTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(DesktopGalleryRefusal, TitlesThatLeaveTheFolderAreRefused) {
  EXPECT_FALSE(gallery.insertImage(capture.string(), GetParam(), ""));
  // From dir/Pictures/Roach Reveal, "../../escape.png" resolves to this path, so a file here would
  // mean that the title had climbed out of the folder.
  EXPECT_FALSE(fs::exists(dir / "escape.png"));
}

// Test names are made from the index because the titles hold dots and slashes, or nothing, and
// cannot serve as names.
INSTANTIATE_TEST_SUITE_P(Titles, DesktopGalleryRefusal,
                         ::testing::Values("", "..", "../../escape.png", "sub/shot.png"),
                         [](const auto& info) { return "Title" + std::to_string(info.index); });

TEST_F(DesktopGalleryTest, MissingPictureOrNoFolderIsRefused) {
  EXPECT_FALSE(gallery.insertImage((dir / "none.png").string(), "shot.png", ""));
  // An empty folder path is what userPicturesFolder yields without a home. Such a gallery must
  // refuse both to insert and to create folders.
  DesktopGallery nowhere{{}, "Linux"};
  EXPECT_FALSE(nowhere.insertImage(capture.string(), "shot.png", ""));
  EXPECT_FALSE(nowhere.createFolder("/anything"));
}

TEST_F(DesktopGalleryTest, SharedFolderCopyLandsInTheGalleryAndDoesNotOverwrite) {
  // This path climbs above `dir` if followed literally. The gallery has to map it to its own
  // folder, which is why the copy is looked for in `folder` below.
  const std::string shared = dir.string() + "/data/../../../../DCIM/Screenshots";
  EXPECT_FALSE(gallery.folderExists(shared));
  ASSERT_TRUE(gallery.createFolder(shared));
  EXPECT_TRUE(gallery.folderExists(shared));
  EXPECT_TRUE(gallery.copyFile(capture.string(), shared + "/a.png"));
  EXPECT_EQ(test::readBytes(folder / "a.png"), "picture one");
  test::writeBytes(capture, "picture two");
  // Unlike insertImage, copyFile picks no suffix: a taken name makes it fail, and the first
  // picture stays as it was.
  EXPECT_FALSE(gallery.copyFile(capture.string(), shared + "/a.png"));
  EXPECT_EQ(test::readBytes(folder / "a.png"), "picture one");
}

}  // namespace
}  // namespace rr
