// The headless runner as a user runs it: command line, input script, dump and exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "platform/backends/headless/headless.h"
#include "platform/scene/registry.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::RunResult;

// Runs the game binary with the arguments, over the given assets folder.
RunResult runGame(const std::string& args, const std::filesystem::path& assets) {
  // The arguments end up on a shell command line, so callers may quote paths and end with a
  // redirection such as ">/dev/full". They come after --assets, so each test's own options follow
  // the folder.
  return test::runGame("SDL_AUDIODRIVER=dummy", "--assets '" + assets.string() + "' " + args);
}

// Built from the source folder given at compile time, so the tests find the fixture from whatever
// folder they are started in.
std::filesystem::path fixture() { return std::filesystem::path(RR_SOURCE_DIR) / "tests/fixtures/runner"; }

// Googletest builds a new fixture object for each test, so the data folder is fresh each time and
// no stored setting passes from one test to another. Scripts and output files go in it too, and
// TearDown removes them together.
class Runner : public ::testing::Test {
 protected:
  std::filesystem::path data = test::freshTempDir("runner-data");
  void TearDown() override { std::filesystem::remove_all(data); }
  // Ends with a space because callers append their options directly.
  std::string common() { return "--headless --data-dir '" + data.string() + "' --scene Menu "; }
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // game starts. The path comes back without quotes: callers quote it for the shell and also match
  // it as it stands in error messages. A second call in one test overwrites the first script.
  std::string script(const std::string& text) {
    auto f = data / "script.txt";
    std::ofstream(f) << text;
    return f.string();
  }
};

TEST_F(Runner, DumpDescribesTheRun) {
  // Both settings are given as text, yet they come back with different types: NAME as a string and
  // LIVES as the number 3.
  RunResult r = runGame(common() + "--frames 10 --set NAME=roach --set LIVES=3 --dump -", fixture());
  ASSERT_EQ(r.status, 0) << r.err;
  auto d = nlohmann::json::parse(r.out);
  EXPECT_EQ(d["frame"], 10);
  EXPECT_EQ(d["active_scene"], "Menu");
  EXPECT_EQ(d["loaded_scenes"], nlohmann::json::array({"Menu"}));
  EXPECT_EQ(d["quit"], false);
  EXPECT_EQ(d["settings"]["NAME"], "roach");
  EXPECT_EQ(d["settings"]["LIVES"], 3);
  EXPECT_EQ(d["labels"]["TITLE"], "Menu");
  EXPECT_EQ(d["buttons"]["BUTTON_GO"]["clickable"], true);
  EXPECT_EQ(d["buttons"]["BUTTON_GO"]["sprite"], "white");
  EXPECT_EQ(d["objects"]["TITLE"]["active"], true);
  EXPECT_TRUE(d["tags"].is_object());
  EXPECT_TRUE(d["sounds"].is_object());
  EXPECT_TRUE(d["playing"].is_array());
  EXPECT_TRUE(d["log"].is_array());
}

TEST_F(Runner, DumpOfAStoredStringThatIsNotUtf8IsStillWritten) {
  auto file = data / "photo.bin";
  // Six bytes, of which 0x89, 0xff and 0xfe cannot stand in UTF-8 where they are. JSON text has to
  // be UTF-8, so the dump cannot hold this value unchanged.
  std::ofstream(file, std::ios::binary) << "\x89PNG\xff\xfe";
  RunResult r = runGame(common() + "--frames 1 --set PHOTO=@'" + file.string() + "' --dump -", fixture());
  ASSERT_EQ(r.status, 0) << r.err;
  auto d = nlohmann::json::parse(r.out);
  // Each of the three bad bytes turns into one U+FFFD, written EF BF BD, and the letters PNG
  // between them are kept.
  EXPECT_EQ(d["settings"]["PHOTO"], "\xEF\xBF\xBDPNG\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(Runner, SameOptionsAndScriptGiveTheSameDump) {
  std::string s = script("0 down 360 200\n3 move 400 220\n5 up\n");
  std::string args = common() + "--frames 8 --input '" + s + "' --dump -";
  RunResult a = runGame(args, fixture());
  // The first run leaves its settings behind. Without this the second would start from a stored
  // state and not from an empty one, and the dumps could differ for that reason alone. The script
  // in the same folder has to stay.
  std::filesystem::remove(data / "settings.db");
  RunResult b = runGame(args, fixture());
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
}

TEST_F(Runner, BackKeyFromTheScriptEndsTheRunWhenTheGameQuits) {
  std::string s = script("# quit at once\n2 quit\n");
  RunResult r = runGame(common() + "--frames 100 --input '" + s + "' --dump -", fixture());
  ASSERT_EQ(r.status, 0) << r.err;
  auto d = nlohmann::json::parse(r.out);
  // Script frames count from 0, so a quit on frame 2 lets frames 0, 1 and 2 run and the count
  // stops at 3, far short of the 100 asked for.
  EXPECT_EQ(d["frame"], 3);
  EXPECT_EQ(d["quit"], true);
}

// One script with a bad line, and the complaint it must cause. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct BadLine {
  const char* name;
  const char* text;
  // Starts with the line number, because the test puts the script's path and a colon in front of
  // it.
  const char* message;
};

// Joins the data folder and script() of Runner with a parameter, which TEST_P needs.
class RunnerScript : public Runner, public ::testing::WithParamInterface<BadLine> {};

TEST_P(RunnerScript, MalformedLineIsRefusedWithItsNumber) {
  std::string s = script(GetParam().text);
  RunResult r = runGame(common() + "--frames 5 --input '" + s + "'", fixture());
  EXPECT_EQ(r.status, 2);
  // For UnknownCommand the text looked for is the script's path followed by :2: unknown command
  // "jump".
  EXPECT_NE(r.err.find(s + ":" + GetParam().message), std::string::npos) << r.err;
}

// Line numbers count every line of the file: in NotANumber a comment and an empty line come first,
// so the bad line is 3. UnknownCommand has a good line before the bad one, which shows that the
// number is not simply 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerScript,
    ::testing::Values(BadLine{"UnknownCommand", "0 up\n1 jump\n", "2: unknown command \"jump\""},
                      BadLine{"MissingArgument", "0 down 10\n", "1: \"down\" takes 2 argument(s)"},
                      BadLine{"NotANumber", "# c\n\n0 move ten 3\n", "3: \"ten\" is not a number"},
                      BadLine{"BadFrame", "x up\n", "1: the first word must be a frame number"},
                      BadLine{"StickOutOfRange", "0 stick 2 0\n", "1: stick values run from -1 to 1"},
                      BadLine{"UnknownButton", "0 press north\n", "1: the buttons are west and south"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Runner, ClickOnAMissingObjectStopsWithStatusTwo) {
  // This line is well formed, unlike those of RunnerScript: it fails because no such object is
  // there to click. The message must still give the file and line.
  std::string s = script("1 click NOTHING\n");
  RunResult r = runGame(common() + "--frames 5 --input '" + s + "'", fixture());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(s + ":1: no active UI object named \"NOTHING\""), std::string::npos)
      << r.err;
}

TEST_F(Runner, AFolderGivenAsAFileStopsWithStatusTwo) {
  struct Case {
    std::string args, message;
  };
  // The data folder itself serves as the wrong kind of path. On Linux a folder can be opened for
  // reading and only the read fails, so a check of the opening alone would not notice it.
  const std::string folder = "'" + data.string() + "'";
  const Case cases[] = {{"--input " + folder, "Cannot read the input script"},
                        {"--set PHOTO=@" + folder, "--set PHOTO: cannot read"}};
  for (const Case& c : cases) {
    RunResult r = runGame(common() + "--frames 1 " + c.args, fixture());
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// A file asked for that cannot be written fails the run, wherever it goes; the other files are
// still written.
TEST_F(Runner, AnOutputThatCannotBeWrittenStopsWithStatusOne) {
  struct Case {
    std::string args, message;
  };
  // The opening quote is left unclosed on purpose: each case adds its file name and then the
  // closing quote. The parent folders do not exist, so no file can be created there.
  const std::string missing = "'" + (data / "no/such/folder").string();
  // The two kinds of target fail at different moments. A path in a missing folder cannot be
  // opened, while /dev/full opens normally and refuses the data, which may show only when buffers
  // are flushed. The form >&- starts the game with standard output closed.
  const Case cases[] = {
      {"--screenshot " + missing + "/shot.png'", "Cannot write the screenshot"},
      {"--screenshot /dev/full", "Cannot write the screenshot /dev/full"},
      {"--dump " + missing + "/dump.json'", "Cannot write the dump"},
      {"--dump /dev/full", "Cannot write the dump /dev/full"},
      {"--dump - >&-", "Cannot write the dump to standard output"},
      {"--dump - >/dev/full", "Cannot write the dump to standard output"},
      {"--record " + missing + "/run.rec'", "Cannot write the recording"},
      {"--record /dev/full", "Cannot write the recording /dev/full"},
  };
  for (const Case& c : cases) {
    auto other = data / "other.json";
    // Removed before each case, so that finding it afterwards proves this run wrote it.
    std::filesystem::remove(other);
    // Each run also asks for a second output that can be written. The --dump cases get a
    // screenshot, so that --dump is not given twice; the others get a dump.
    std::string also = c.args.rfind("--dump", 0) == 0 ? "--screenshot '" + (data / "s.png").string() + "' "
                                                       : "--dump '" + other.string() + "' ";
    RunResult r = runGame(common() + "--frames 2 " + also + c.args, fixture());
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    // Only the screenshot cases check that the second output was still written.
    if (c.args.rfind("--screenshot", 0) == 0) {
      EXPECT_TRUE(std::filesystem::exists(other)) << c.args;
    }
  }
  RunResult help = runGame("--help >/dev/full", fixture());
  EXPECT_EQ(help.status, 1);
  EXPECT_NE(help.err.find("Cannot write to standard output"), std::string::npos) << help.err;
}

// Read with a cap, whatever the file: an endless device, or a file (here sparse) over 64 MB.
TEST_F(Runner, AnInputScriptOverItsCapIsRefusedWithStatusTwo) {
  auto huge = data / "huge.txt";
  std::ofstream(huge) << "0 up\n";
  // One byte past the cap: 64 << 20 is 67108864, so the file is 67108865 bytes long. The added
  // part is a hole that reads as zeros and takes almost no disk space.
  std::filesystem::resize_file(huge, (std::uintmax_t{64} << 20) + 1);
  // /dev/zero has no end and no useful size to ask for, so the cap has to hold while reading and
  // not only by a look at the file size.
  for (const std::string& file : {std::string("/dev/zero"), huge.string()}) {
    RunResult r = runGame(common() + "--frames 1 --input '" + file + "'", fixture());
    EXPECT_EQ(r.status, 2) << file;
    EXPECT_NE(r.err.find(file + ": larger than 64 MB"), std::string::npos) << r.err.substr(0, 300);
    // A short message shows that the file's content is not echoed into it.
    EXPECT_LT(r.err.size(), 300u) << file;
  }
}

// Refused before the game starts, so that nothing is stored: a value of --set or of a script's
// start that the store could not take as given.
TEST_F(Runner, ASettingTheStoreCannotTakeStopsWithStatusTwo) {
  struct Case {
    std::string args, message;
  };
  // -2147483649 is one below the smallest 32-bit integer. The good first line makes the expected
  // line number 2.
  const std::string s = script("0 up\n0 set HI_SCORE -2147483649\n");
  const Case cases[] = {
      {"--set HI_SCORE=99999999999", "--set HI_SCORE: 99999999999 is beyond the stored integers"},
      {"--set CAMERA_IMAGE=@/dev/zero", "--set CAMERA_IMAGE: /dev/zero is larger than 16 MB"},
      {"--input '" + s + "'", s + ":2: \"-2147483649\" is beyond the stored integers"},
  };
  for (const Case& c : cases) {
    RunResult r = runGame(common() + "--frames 1 " + c.args, fixture());
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    // The cases share one data folder, so a store created by any of them would still be there for
    // the later checks.
    EXPECT_FALSE(std::filesystem::exists(data / "settings.db")) << c.args;
  }
}

TEST_F(Runner, BadSceneFileStopsWithStatusTwoAndItsMessage) {
  auto assets = test::freshTempDir("bad-assets");
  // Works on a copy, so the bad scene never enters the fixture that the other tests read.
  std::filesystem::copy(fixture(), assets, std::filesystem::copy_options::recursive);
  // Valid JSON with a field that scenes do not have. The run opens Menu and never asks for Broken,
  // so the error shows that scene files are checked even when they are not played.
  std::ofstream(assets / "scenes/Broken.json") << R"({"objects": [{"name": "X", "spin": 3}]})";
  RunResult r = runGame(common() + "--frames 1", assets);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("assets/scenes/Broken.json: object \"X\", field \"spin\": unknown field"),
            std::string::npos)
      << r.err;
  std::filesystem::remove_all(assets);
}

TEST_F(Runner, BadCommandLineStopsWithStatusTwo) {
  // 4294967297 is 2^32 + 1, which would wrap to a width of 1 if it were cut to 32 bits.
  for (const char* args : {"--frames many", "--size 720", "--set NOVALUE", "--bogus",
                           "--frames 1 --size 4294967297x1280", "--autoplay=fast",
                           "--autoplay=", "--autoplay=Careful", "--stage-report"}) {
    RunResult r = runGame(common() + args, fixture());
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_FALSE(r.err.empty()) << args;
  }
}

TEST(RunnerWindow, SizeOptionSizesTheWindow) {
  // Without --size the window must keep the defaults of WindowOptions. They are compared with a
  // default object, so changing them does not break this test.
  WindowOptions standard = windowOptionsFor(parseOptions({"--fullscreen"}));
  EXPECT_TRUE(standard.fullscreen);
  WindowOptions sized = windowOptionsFor(parseOptions({"--size", "360x640"}));
  EXPECT_EQ(sized.width, 360);
  EXPECT_EQ(sized.height, 640);
  EXPECT_EQ(standard.width, WindowOptions{}.width);
  EXPECT_EQ(standard.height, WindowOptions{}.height);
}

// Only files that cannot be loaded and script lines are the user's input to fix (status 2); any
// other failure of a run is the game's trouble (status 1).
TEST(RunnerExitStatus, OnlyLoadAndScriptErrorsAreStatusTwo) {
  // An exception_ptr lets one table hold errors of unrelated types.
  struct Case {
    const char* name;
    std::exception_ptr error;
    int status;
  };
  const Case cases[] = {
      {"SceneError", std::make_exception_ptr(SceneError("Broken.json: bad")), 2},
      {"ScriptError", std::make_exception_ptr(ScriptError("script.txt:1: bad")), 2},
      {"OtherRuntimeError", std::make_exception_ptr(std::runtime_error("disk full")), 1},
      {"FilesystemError",
       std::make_exception_ptr(std::filesystem::filesystem_error("no", std::error_code())), 1},
      {"LogicError", std::make_exception_ptr(std::out_of_range("index")), 1},
  };
  for (const Case& c : cases) {
    try {
      // Rethrowing and catching by reference keeps the real type of the error, which exitStatusFor
      // needs to tell a ScriptError from another runtime error.
      std::rethrow_exception(c.error);
    } catch (const std::exception& e) {
      EXPECT_EQ(exitStatusFor(e), c.status) << c.name;
    }
  }
}

TEST_F(Runner, AssetsFolderWithoutScenesStopsWithStatusOneAndSaysWhereItLooked) {
  // The folder exists but is empty. That gives status 1, not the 2 of a scene file that is there
  // but bad.
  auto empty = test::freshTempDir("no-assets");
  RunResult r = runGame(common() + "--frames 1", empty);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("No game assets found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(empty.string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--assets DIR"), std::string::npos) << r.err;
  std::filesystem::remove_all(empty);
}

TEST_F(Runner, HelpAndVersionAnswer) {
  RunResult h = runGame("--help", fixture());
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("--input FILE"), std::string::npos);
  EXPECT_NE(h.out.find("--assets DIR"), std::string::npos);
  RunResult v = runGame("--version", fixture());
  EXPECT_EQ(v.status, 0);
  // Searching back from position 0 can match only at the start, so this tests a prefix and leaves
  // the version after it open.
  EXPECT_EQ(v.out.rfind("roach-reveal ", 0), 0u);
}

}  // namespace
}  // namespace rr
