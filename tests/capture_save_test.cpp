// The share screen's save: the gallery name and the API level it reads, both ways into the
// gallery (copy and scan up to API level 28, the media index from 29 on), the old capture deleted
// first, the buttons hidden while it runs, and every way it gives up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/capture/gallery_names.h"
#include "game/capture/screen_capture_script.h"
#include "platform/platform.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;
using test::TestGameOptions;

// ---- names ----

struct NameCase {
  LocalDateTime when;
  const char* name;
};

class GalleryFileNameTest : public ::testing::TestWithParam<NameCase> {};

// Single digits stay single: 9:05:02 on 7 March 2024 ends in 3_7_9_5_2. Midnight gives three plain
// zeros.
TEST_P(GalleryFileNameTest, PlainDecimalWithoutLeadingZeros) {
  EXPECT_EQ(galleryFileName(GetParam().when), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, GalleryFileNameTest,
    ::testing::Values(NameCase{{2024, 3, 7, 9, 5, 2}, "screenshot_2024_3_7_9_5_2.png"},
                      NameCase{{2025, 1, 1, 0, 0, 0}, "screenshot_2025_1_1_0_0_0.png"},
                      NameCase{{1999, 12, 31, 23, 59, 59}, "screenshot_1999_12_31_23_59_59.png"}));

// A system description and the level read from it; nullopt means that no number could be read.
struct LevelCase {
  const char* description;
  std::optional<int> level;
};

class ApiLevelTest : public ::testing::TestWithParam<LevelCase> {};

// "API-1000" leaves "100" after the cut, hence level 100, while "6.1.0-18-amd64" leaves "18-",
// which is refused because of the trailing hyphen.
TEST_P(ApiLevelTest, ThreeCharactersAfterTheFirstHyphen) {
  EXPECT_EQ(apiLevelOf(GetParam().description), GetParam().level) << GetParam().description;
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, ApiLevelTest,
    ::testing::Values(LevelCase{"Android API-28 build 9", 28},
                      LevelCase{"Android API-29 build 10", 29},
                      LevelCase{"API-9", 9},          // fewer than three characters left
                      LevelCase{"API- 7 x", 7},       // white space around the number
                      LevelCase{"API-1000", 100},     // only three characters are read
                      LevelCase{"Linux 6.1.0-18-amd64 x86_64", std::nullopt},  // "18-"
                      LevelCase{"no hyphen at all", std::nullopt},
                      LevelCase{"API-", std::nullopt}));

// ---- the save ----

constexpr LocalDateTime kMoment{2024, 3, 7, 9, 5, 2};
// Must stay in step with kMoment: it is the name galleryFileName gives for that moment.
constexpr const char* kGalleryName = "screenshot_2024_3_7_9_5_2.png";

// "Share", drawn so that the engine writes the capture files, at a fixed moment.
class SaveTest : public ::testing::Test {
 protected:
  explicit SaveTest(bool draw = true)
      : game("Share", TestGameOptions{.draw = draw, .settings = {{"INITIAL", 1}}}) {
    // The fixed clock makes the gallery file name predictable, so whole call strings can be
    // compared. It is set before any test starts a save.
    game.engine().services().setClockOverride([] { return kMoment; });
    game.frame();
    // The pointer belongs to the scene inside `game`. A missing object would leave it null, which
    // SaveButtonIsWiredToCapture checks.
    capture = game.find<ScreenCaptureScript>("SCREEN_CAPTURE");
  }

  bool shown(const char* name) { return game.object(name)->activeSelf(); }
  bool bothShown() { return shown("BUTTON_RESTART") && shown("BUTTON_SAVE"); }
  // Not the negation of bothShown: with one button shown and the other hidden, both helpers return
  // false, so a half-finished switch fails either check.
  bool bothHidden() { return !shown("BUTTON_RESTART") && !shown("BUTTON_SAVE"); }
  std::string data() { return game.dataDir().string(); }
  // Kept unnormalised, with its "..", because the recorded gallery calls are compared with it as
  // text.
  std::string sharedFolder() { return data() + "/../../../../DCIM/Screenshots"; }
  // The gallery's calls apart from its description.
  std::vector<std::string> galleryCalls() {
    // Reading the description is filtered out, so an empty list means that the save has not yet
    // tried to store anything.
    std::vector<std::string> out;
    for (auto& c : game.gallery().calls)
      if (c != "operatingSystem") out.push_back(c);
    return out;
  }
  // Runs frames until the gallery has been called (at most `limit`); the frames run.
  int framesUntilGalleryCalled(int limit = 50) {
    // The frame runs before the check, so success gives at least 1 and -1 marks a timeout. Callers
    // test for a result above 0. It returns right after the frame of the first call, which lets a
    // test look at the buttons at that very moment.
    for (int n = 1; n <= limit; ++n) {
      game.frame();
      if (!galleryCalls().empty()) return n;
    }
    return -1;
  }
  bool logHas(const std::string& part) {
    return std::any_of(game.logLines().begin(), game.logLines().end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  TestGame game;
  ScreenCaptureScript* capture = nullptr;
};

TEST_F(SaveTest, SaveButtonIsWiredToCapture) {
  ASSERT_NE(capture, nullptr);
  auto* save = game.find<Button>("BUTTON_SAVE");
  ASSERT_NE(save, nullptr);
  // Both the number and the order of the handlers are pinned: the sound plays first, then the
  // capture starts.
  ASSERT_EQ(save->onClick.size(), 2u);
  EXPECT_EQ(save->onClick[0].name(), "SOUND_PLAYER.PlaySoundButton");
  EXPECT_EQ(save->onClick[1].name(), "SCREEN_CAPTURE.Capture");
  EXPECT_EQ(capture->UI_BUTTON_RESTART.get(), game.object("BUTTON_RESTART"));
  EXPECT_EQ(capture->UI_BUTTON_SAVE.get(), game.object("BUTTON_SAVE"));
  EXPECT_EQ(capture->SCREENSHOT_NAME, "screenshot.png");
}

// The calls each API level makes of the gallery, in order.
struct BranchCase {
  const char* name;
  int apiLevel;
  bool copies;  // copy and scan; otherwise insert
};

class SaveBranchTest : public SaveTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(SaveBranchTest, CallsTheGalleryTheWayOfItsApiLevel) {
  const BranchCase& c = GetParam();
  // The level has to be set before the click, since Capture reads the gallery's description as
  // soon as it starts.
  game.gallery().apiLevel = c.apiLevel;
  // Goes through the button, unlike most tests here, which call Capture directly.
  game.click("BUTTON_SAVE");
  ASSERT_GT(framesUntilGalleryCalled(), 0);
  const std::string captureFile = data() + "/screenshot.png";
  const std::string target = sharedFolder() + "/" + kGalleryName;
  std::vector<std::string> want;
  // The recording gallery starts without the shared folder, so the copying way has to ask for it,
  // make it, copy and then scan, in that order. The inserting way makes a single call, with an
  // empty last argument.
  if (c.copies)
    want = {"folderExists " + sharedFolder(), "createFolder " + sharedFolder(),
            "copyFile " + captureFile + " -> " + target, "scanFile " + target};
  else
    want = {"insertImage " + captureFile + " | " + kGalleryName + " | "};
  EXPECT_EQ(galleryCalls(), want);
  // The capture stays in the data folder.
  EXPECT_TRUE(std::filesystem::is_regular_file(captureFile));
}

INSTANTIATE_TEST_SUITE_P(Levels, SaveBranchTest,
                         ::testing::Values(BranchCase{"Api28CopiesAndScans", 28, true},
                                           BranchCase{"Api21CopiesAndScans", 21, true},
                                           BranchCase{"Api29Inserts", 29, false},
                                           BranchCase{"Api34Inserts", 34, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the folder already known, creation is skipped but the copy still happens.
TEST_F(SaveTest, ExistingSharedFolderIsNotMadeAgain) {
  game.gallery().apiLevel = 28;
  game.gallery().folders.insert(sharedFolder());
  capture->Capture();
  ASSERT_GT(framesUntilGalleryCalled(), 0);
  // Two more frames give a late folder creation or a second copy the chance to show up.
  game.frame(2);
  EXPECT_TRUE(game.gallery().callsOf("createFolder").empty());
  EXPECT_EQ(game.gallery().callsOf("copyFile").size(), 1u);
}

TEST_F(SaveTest, OldCaptureIsDeletedBeforeTheNewOneIsTaken) {
  auto file = game.dataDir() / "screenshot.png";
  test::writeBytes(file, "an earlier capture");
  capture->Capture();
  // No frame has run since Capture, so the deletion happens inside the call itself. Otherwise the
  // stale file could be taken for the new capture and sent to the gallery.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(galleryCalls().empty());
  game.frame();  // drawn and captured
  // A PNG starts with one non-text byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(test::readBytes(file).substr(1, 3), "PNG");
  ASSERT_GT(framesUntilGalleryCalled(), 0);
}

TEST_F(SaveTest, ButtonsHiddenInTheFrameOfCaptureAndBackOneSecondAfterTheSave) {
  ASSERT_TRUE(bothShown());
  capture->Capture();
  EXPECT_TRUE(bothHidden());  // before this frame is drawn
  ASSERT_GT(framesUntilGalleryCalled(), 0);
  // A frame lasts 0.025 s, so one second is 40 frames: the buttons must stay hidden through frame
  // 39 and be back at frame 40.
  for (int i = 1; i < 40; ++i) {
    game.frame();
    ASSERT_TRUE(bothHidden()) << i << " frames after the save";
  }
  game.frame();
  EXPECT_TRUE(bothShown());
}

struct Rgb {
  int r, g, b;
};

TEST_F(SaveTest, CaptureIsTheDrawnScreenWithoutTheButtons) {
  // Measured while the button is still shown; the same rectangle then serves for both captures.
  RectF button = ui::screenRect(*game.find<RectTransform>("BUTTON_SAVE"));
  // The capture file's colour near the save button's left edge, half-way up.
  auto pixelAtButton = [&]() -> std::optional<Rgb> {
    std::string bytes = test::readBytes(game.dataDir() / "screenshot.png");
    std::vector<uint8_t> png(bytes.begin(), bytes.end());
    auto shot = game.engine().pictures().codec().decode(png, nullptr);
    // The index arithmetic below assumes 720 by 1280 pixels, so another size counts as no result
    // instead of reading a wrong place.
    if (!shot || shot->width != 720 || shot->height != 1280) return std::nullopt;
    int x = static_cast<int>(button.x + 12);
    // Screen rectangles count y from the bottom, picture rows from the top. A button centre at y
    // 100 lies in row 1280 - 1 - 100 = 1179.
    int row = 1280 - 1 - static_cast<int>(button.y + button.h / 2);
    // Four bytes a pixel and 720 pixels a row; the cast keeps the multiplication in size_t.
    const uint8_t* p = &shot->rgba[(static_cast<size_t>(row) * 720 + x) * 4];
    return Rgb{p[0], p[1], p[2]};
  };
  // The save button's purple face; the screen behind it is green and dark.
  auto face = [](Rgb c) { return c.b > 160 && c.r > 90 && c.r < c.b && c.g < c.r; };

  // Capture hides the buttons at once and the picture is taken in the next frame, so one frame is
  // enough to have the file.
  capture->Capture();
  game.frame();
  auto hidden = pixelAtButton();
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(face(*hidden)) << hidden->r << " " << hidden->g << " " << hidden->b;

  // The control: a capture taken with the buttons shown again has the button's face there.
  game.frame(60);
  // Sixty frames cover the save and its one-second wait; the second capture must start from the
  // normal state.
  ASSERT_TRUE(bothShown());
  capture->Capture();
  // Undoes the hiding between the Capture call and the drawing. Without this control, the first
  // check would also pass if the sampled spot or the colour test were wrong.
  game.object("BUTTON_SAVE")->setActive(true);
  game.frame();
  auto shown = pixelAtButton();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(face(*shown)) << shown->r << " " << shown->g << " " << shown->b;
}

// Every way the save gives up: logged, and the two buttons come back at once.
struct FailureCase {
  // The flags make one gallery call fail, and `logged` is a part of the message expected for it.
  const char* name;
  int apiLevel;
  bool failCreateFolder, failCopy, failInsert;
  const char* logged;
};

class SaveFailureTest : public SaveTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailureTest, LoggedAndTheButtonsComeBack) {
  const FailureCase& c = GetParam();
  game.gallery().apiLevel = c.apiLevel;
  game.gallery().failCreateFolder = c.failCreateFolder;
  game.gallery().failCopy = c.failCopy;
  game.gallery().failInsert = c.failInsert;
  capture->Capture();
  ASSERT_GT(framesUntilGalleryCalled(), 0);
  // Checked in the same frame as the gallery call: a failed save skips the one-second wait that
  // follows a good one.
  EXPECT_TRUE(bothShown());
  EXPECT_TRUE(logHas(c.logged)) << c.logged;
  // A picture that was not stored must not be announced to the scanner. For the inserting case
  // this holds anyway, as that way does not scan.
  EXPECT_TRUE(game.gallery().callsOf("scanFile").empty());
}

// Levels are matched to the flags: insertion is reached at 29, folder creation and copying at 28.
INSTANTIATE_TEST_SUITE_P(
    Failures, SaveFailureTest,
    ::testing::Values(FailureCase{"InsertRefused", 29, false, false, true, "did not take"},
                      FailureCase{"CopyRefused", 28, false, true, false, "cannot be copied"},
                      FailureCase{"FolderRefused", 28, true, false, false, "cannot be made"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTest, CopyOntoAGalleryFileOfTheSameNameFails) {
  game.gallery().apiLevel = 28;
  // The fixed clock gives the save this same name, so the copy meets a taken file without failCopy
  // being set.
  game.gallery().files.insert(sharedFolder() + "/" + kGalleryName);
  capture->Capture();
  ASSERT_GT(framesUntilGalleryCalled(), 0);
  EXPECT_TRUE(bothShown());
  EXPECT_TRUE(logHas("cannot be copied"));
}

TEST_F(SaveTest, DescriptionWithoutApiLevelEndsTheSaveAtOnce) {
  game.gallery().description = "Linux 6.1.0-18-amd64 x86_64";
  capture->Capture();
  // No frame has run yet, so the level is read, and the save abandoned, within the Capture call.
  // The ten frames after it show that nothing was left running.
  EXPECT_TRUE(bothShown());
  EXPECT_TRUE(logHas("no API level"));
  game.frame(10);
  EXPECT_TRUE(galleryCalls().empty());
}

class BadCaptureNameTest : public SaveTest, public ::testing::WithParamInterface<const char*> {};

// A capture name has to be a plain file name: empty text, dot names, absolute paths and anything
// with a folder part are turned down before the buttons are hidden for good or the gallery is
// called.
TEST_P(BadCaptureNameTest, RefusedBeforeAnythingHappens) {
  capture->SCREENSHOT_NAME = GetParam();
  capture->Capture();
  EXPECT_TRUE(bothShown());
  EXPECT_TRUE(logHas("is not a file name of the data folder"));
  game.frame(5);
  EXPECT_TRUE(galleryCalls().empty());
  // This is where "../escape.png" would land when joined to the data folder.
  EXPECT_FALSE(std::filesystem::exists(game.dataDir().parent_path() / "escape.png"));
}

INSTANTIATE_TEST_SUITE_P(Names, BadCaptureNameTest,
                         ::testing::Values("", "../escape.png", "/tmp/escape.png", "sub/shot.png",
                                           "..", "."),
                         [](const auto& info) { return "Name" + std::to_string(info.index); });

// Without drawing no capture file is ever written: the time limit ends the wait.
class SaveWithoutFramesTest : public SaveTest {
 protected:
  // Turns drawing off, so frames still advance the time but produce no picture.
  SaveWithoutFramesTest() : SaveTest(false) {}
};

TEST_F(SaveWithoutFramesTest, GivesUpAfterFiveSecondsAndShowsTheButtons) {
  capture->Capture();
  // At 0.025 s a frame, 195 frames stop just short of the limit, and the ten after them reach
  // 5.125 s, just past it.
  game.frame(195);  // 4.875 s
  EXPECT_TRUE(bothHidden());
  game.frame(10);
  EXPECT_TRUE(bothShown());
  EXPECT_TRUE(logHas("did not appear within 5 s"));
  EXPECT_TRUE(galleryCalls().empty());
}

}  // namespace
}  // namespace rr

// ---- the executable ----

namespace rr {
namespace {

namespace fs = std::filesystem;

// PNG width and height from the header.
std::pair<int, int> pngSize(const std::string& bytes) {
  // The height ends at byte 23, so a shorter text cannot be read. {0, 0} matches no real picture
  // and makes the caller's comparison fail.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  // Joins four bytes, highest first. The casts to uint8_t stop a byte above 127 from being
  // sign-extended: 720 is stored as 00 00 02 D0, which gives 2 * 256 + 208.
  auto at = [&](size_t i) {
    return (static_cast<uint8_t>(bytes[i]) << 24) | (static_cast<uint8_t>(bytes[i + 1]) << 16) |
           (static_cast<uint8_t>(bytes[i + 2]) << 8) | static_cast<uint8_t>(bytes[i + 3]);
  };
  return {static_cast<int>(at(16)), static_cast<int>(at(20))};
}

// Runs the real program as a separate process, so the command line, the scripted click and the
// desktop gallery are tested together.
TEST(SaveRun, HeadlessSaveGoesStraightIntoThePicturesDir) {
  auto dir = test::freshTempDir("save-run");
  auto pictures = dir / "chosen";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(dir / "save.txt") << "5 click BUTTON_SAVE\n";
  auto r = test::runGame("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy",
                         "--headless --scene Share --frames 60 --data-dir '" + (dir / "data").string() +
                             "' --pictures-dir '" + pictures.string() + "' --input '" +
                             (dir / "save.txt").string() + "' --screenshot '" +
                             (dir / "last.png").string() + "' --dump -");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<fs::path> saved;
  for (auto& e : fs::directory_iterator(pictures)) saved.push_back(e.path());
  // One click must leave exactly one picture, and saved[0] below depends on it.
  ASSERT_EQ(saved.size(), 1u);
  // No moment is fixed on this command line, so only the prefix and the extension of the name can
  // be checked.
  EXPECT_EQ(saved[0].filename().string().rfind("screenshot_", 0), 0u) << saved[0];
  EXPECT_EQ(saved[0].extension(), ".png");
  const std::string bytes = test::readBytes(saved[0]);
  EXPECT_EQ(pngSize(bytes), std::make_pair(720, 1280));
  // The gallery picture must be a byte-for-byte copy of the capture, which also shows that the
  // capture stays in the data folder.
  EXPECT_EQ(bytes, test::readBytes(dir / "data" / "screenshot.png"));
  auto d = nlohmann::json::parse(r.out);
  // The 60 frames leave time for the wait after the save, so the dump must show both buttons
  // active again.
  EXPECT_EQ(d["buttons"]["BUTTON_SAVE"]["active"], true);
  EXPECT_EQ(d["buttons"]["BUTTON_RESTART"]["active"], true);
  for (auto& line : d["log"]) EXPECT_EQ(line.get<std::string>().find("ScreenCaptureScript"), std::string::npos);
  // Reached only when no ASSERT has failed; otherwise the folder stays behind and its files can be
  // looked at.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rr
