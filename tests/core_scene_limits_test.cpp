// Scene and template files that would once abort the game or overflow its stack: a number beyond
// the range of a double and lists or objects nested thousands deep are load errors naming the
// file, the object and the field, and the game exits with status 2 instead of crashing.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "platform/scene/scene_file_reader.h"
#include "tests/support/field_holder.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::Holder;

// An object named O0 whose children hold O1, and so on down to O`levels - 1`.
std::string objectChain(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name": "O)" + std::to_string(i) + "\"";
    if (i + 1 < levels) open += R"(, "children": [)";
    // Each ending goes in front of the earlier ones, because the innermost object closes first,
    // and the last object has no list to close. objectChain(2) gives {"name": "O0", "children":
    // [{"name": "O1"}]}: the ending "}" was put before "]}".
    close = (i + 1 < levels ? "]}" : "}") + close;
  }
  return open + close;
}

std::string nestedLists(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// An object and its "children" list count as two levels, so a chain of this many objects nests
// almost 40000 deep.
constexpr int kHostile = 20000;  // deep enough to overflow the stack of a recursive walk

struct LimitCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  std::string file;  // under the assets folder
  std::string text;
  std::string message;
};

// The plain TEST_F cases below share this fixture but have no parameter, so nothing in the fixture
// itself may call GetParam().
class SceneLimits : public ::testing::TestWithParam<LimitCase> {
 protected:
  std::filesystem::path assets = test::freshTempDir("limits");
  void TearDown() override { std::filesystem::remove_all(assets); }
  std::unique_ptr<test::TestGame> game() {
    // The override cases replace "n" of this base. It has to set "n", since an override may only
    // replace what its base sets.
    test::writeText(assets / "scenes/bases/Arena.json",
          R"({"objects": [{"name": "A", "components": [{"type": "Holder", "n": 1}]}]})");
    auto g = std::make_unique<test::TestGame>(
        test::TestGameOptions{.assets = assets, .registerGame = false});
    g->engine().registry().add<Holder>("Holder");
    return g;
  }
};

TEST_P(SceneLimits, FaultIsRefusedWithWhereAndWhat) {
  test::writeText(assets / GetParam().file, GetParam().text);
  auto g = game();
  try {
    // One call covers scenes, bases and templates, so a case only has to choose its folder. A
    // faulty template is found here although no scene spawns it.
    g->engine().scenes().checkAll();
    FAIL() << "accepted";
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

const std::string kDeepMessage = ": lists and objects nest more than 256 levels deep";
// Stops inside the quotes: each case appends the number as its file spells it and then the closing
// "')".
const std::string kOverflow =
    ": number out of range ([json.exception.out_of_range.406] number overflow parsing '";

// The expected names follow from the limit of 256 levels. In a scene the outer object is level 1
// and "objects" level 2, so object Ok sits at 2k + 3 and its "children" at 2k + 4. O126 is at 255
// and its list at 256; the next object would be level 257 and is refused before its name is read.
// A template starts with O0 at level 1, which moves the fault one object further, to O127. A
// change of the limit or of the wrapping text changes these names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLimits,
    ::testing::Values(
        LimitCase{"NumberBeyondADoubleInASetting", "scenes/Bad.json",
                  R"({"objects": [{"name": "A", "components": [{"type": "Holder", "f": 1e400}]}]})",
                  "assets/scenes/Bad.json: object \"A\", field \"f\"" + kOverflow + "1e400')"},
        LimitCase{"NegativeNumberBeyondADoubleInAPosition", "scenes/Bad.json",
                  R"({"objects": [{"name": "A"}, {"name": "B", "position": [0, -2e308]}]})",
                  "assets/scenes/Bad.json: object \"B\", field \"position\"" + kOverflow +
                      "-2e308')"},
        LimitCase{"NumberBeyondADoubleInATemplate", "templates/Shot.json",
                  R"({"name": "Shot", "rotation": 1e400})",
                  "assets/templates/Shot.json: object \"Shot\", field \"rotation\"" + kOverflow +
                      "1e400')"},
        LimitCase{"NumberBeyondADoubleInAnOverride", "scenes/Bad.json",
                  R"({"base": "Arena", "overrides": [{"name": "A", "components": [{"type": "Holder", "n": 9e999}]}]})",
                  "assets/scenes/Bad.json: object \"A\", field \"n\"" + kOverflow + "9e999')"},
        // The innermost object whose name has been read, and the list it opens.
        LimitCase{"ObjectsNestedThousandsDeepInAScene", "scenes/Bad.json",
                  R"({"objects": [)" + objectChain(kHostile) + "]}",
                  "assets/scenes/Bad.json: object \"O126\", field \"children\"" + kDeepMessage},
        LimitCase{"ObjectsNestedThousandsDeepInATemplate", "templates/Deep.json",
                  objectChain(kHostile),
                  "assets/templates/Deep.json: object \"O127\", field \"children\"" + kDeepMessage},
        LimitCase{"ObjectsNestedThousandsDeepInABase", "scenes/bases/Deep.json",
                  R"({"objects": [)" + objectChain(kHostile) + "]}",
                  "assets/scenes/bases/Deep.json: object \"O126\", field \"children\"" +
                      kDeepMessage},
        LimitCase{"ListsNestedThousandsDeepInASetting", "scenes/Bad.json",
                  R"({"objects": [{"name": "A", "components": [{"type": "Holder", "list": )" +
                      nestedLists(kHostile) + "}]}]}",
                  "assets/scenes/Bad.json: object \"A\", field \"list\"" + kDeepMessage},
        // An override's value is copied into the base before it is checked.
        LimitCase{"ListsNestedThousandsDeepInAnOverride", "scenes/Bad.json",
                  R"({"base": "Arena", "overrides": [{"name": "A", "components": [{"type": "Holder", "n": )" +
                      nestedLists(kHostile) + "}]}]}",
                  "assets/scenes/Bad.json: object \"A\", field \"n\"" + kDeepMessage},
        LimitCase{"ListsNestedThousandsDeepAtTheTop", "scenes/Bad.json", nestedLists(kHostile),
                  "assets/scenes/Bad.json" + kDeepMessage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneNesting, TheLimitIsTwoHundredAndFiftySixLevels) {
  // A bare list is no scene, yet 256 levels pass: parsing alone checks the nesting, and the shape
  // of a scene is left to later checks.
  EXPECT_NO_THROW(parseSceneText(nestedLists(256), "f.json"));
  EXPECT_THROW(parseSceneText(nestedLists(257), "f.json"), SceneError);
}

// O99 sits at level 2 * 99 + 3 = 201, within the limit, so this guards against a limit that would
// refuse usable files.
TEST_F(SceneLimits, ObjectsNestedAHundredDeepStillLoad) {
  test::writeText(assets / "scenes/Deep.json", R"({"objects": [)" + objectChain(100) + "]}");
  auto g = game();
  g->load("Deep");
  SceneObject* deepest = g->world().findByName("O99");
  ASSERT_NE(deepest, nullptr);
  int depth = 0;
  // Counts steps to the root rather than objects: the loop ends at O0, which has no parent, after
  // 99 steps from O99.
  for (SceneObject* o = deepest; o->parent(); o = o->parent()) ++depth;
  EXPECT_EQ(depth, 99);
}

// The game itself: these files once aborted it (an uncaught exception) or crashed it.
TEST_F(SceneLimits, TheGameExitsWithStatusTwoAndSaysWhere) {
  struct Case {
    std::string text, message;
  };
  for (const Case& c : {Case{R"({"objects": [{"name": "A", "rotation": 1e400}]})",
                             "assets/scenes/Bad.json: object \"A\", field \"rotation\""},
                        Case{R"({"objects": [)" + objectChain(kHostile) + "]}",
                             "assets/scenes/Bad.json: object \"O126\", field \"children\""}}) {
    // Each round overwrites the same file. Neither text names a base, so the Arena file that
    // game() writes is not needed.
    test::writeText(assets / "scenes/Bad.json", c.text);
    auto data = test::freshTempDir("limits-data");
    test::RunResult r = test::runGame(
        "SDL_AUDIODRIVER=dummy",
        "--headless --frames 1 --scene Bad --assets '" + assets.string() + "' --data-dir '" +
            data.string() + "'");
    // Removed before the checks, so the folder is gone whatever they find.
    std::filesystem::remove_all(data);
    EXPECT_EQ(r.status, 2) << r.err;
    // Only the place is searched for, since the error output may hold more text around it.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace rr
