// Scene files that name a base scene and replace some of its values: the replaced values reach
// the loaded objects, the rest comes from the base, and every bad override is refused with a
// message naming the file, the object and the field.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/platform.h"
#include "tests/support/field_holder.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::Holder;

// A copy of the fixture (the base "Arena" and the overrides "Tuned" and "Plain"), so that a case
// can add files of its own.
class SceneOverrides : public ::testing::Test {
 protected:
  // Initialised before the constructor's body runs, which copies the fixture into it.
  std::filesystem::path assets = test::freshTempDir("overrides");
  SceneOverrides() {
    // The contents of the fixture folder land directly under assets, giving assets/scenes and so
    // on. Tests write only to this copy, so the source tree stays unchanged and no case sees
    // another's files.
    std::filesystem::copy(std::filesystem::path(RR_SOURCE_DIR) / "tests/fixtures/overrides",
                          assets, std::filesystem::copy_options::recursive);
  }
  // The game is a local of each test body and is destroyed before this runs, so the folder
  // outlives the game that reads from it.
  ~SceneOverrides() override { std::filesystem::remove_all(assets); }
  // The file name is relative to the scenes folder, so a base is written as "bases/Name.json". The
  // stream creates no folders; "bases" is there because the fixture's Arena came with it. The
  // temporary stream closes at the end of the statement, so the text is complete before a game
  // reads it.
  void write(const std::string& file, const std::string& text) {
    std::ofstream(assets / "scenes" / file) << text;
  }
  std::unique_ptr<test::TestGame> game() {
    auto g = std::make_unique<test::TestGame>(
        test::TestGameOptions{.assets = assets, .registerGame = false});
    // Must come before the first scene is read, because the fixture's files use components of type
    // "Holder".
    g->engine().registry().add<Holder>("Holder");
    return g;
  }
};

TEST_F(SceneOverrides, ReplacedValuesReachTheObjectsAndTheRestComesFromTheBase) {
  auto g = game();
  g->load("Tuned");
  auto* boss = g->find<Holder>("Boss");
  auto* minion = g->find<Holder>("Minion");
  auto* spare = g->find<Holder>("Spare");
  // Stops the test here if an object is missing, as the lines below dereference all three
  // pointers.
  ASSERT_TRUE(boss && minion && spare);
  EXPECT_EQ(boss->n, 2);
  // The base's list is {1, 2, 3}. Merging element by element would have given {7, 2, 3}.
  EXPECT_EQ(boss->list, std::vector<int>{7}) << "a list is replaced whole";
  // In the base this reference names Minion. The override replaces the name, and the name is
  // looked up only after the merge, so it leads to the Spare of the loaded scene.
  EXPECT_EQ(boss->other.get(), g->object("Spare")) << "a reference is resolved in the merged scene";
  // Values that the override leaves out, here and in the next line, must come through unchanged
  // even though other settings of the same component were replaced.
  EXPECT_EQ(boss->s, "base");
  EXPECT_FALSE(boss->b);
  EXPECT_FLOAT_EQ(g->object("Boss")->localPosition().x, 5);
  EXPECT_FLOAT_EQ(g->object("Boss")->localPosition().y, 6);
  EXPECT_EQ(g->object("Boss")->tag(), "Big");
  EXPECT_FLOAT_EQ(minion->f, 1.5f) << "a child is found by its own name";
  EXPECT_EQ(minion->n, 10);
  // Overrides form a flat list of names, so Minion is changed without mentioning Boss. It must
  // still hang under Boss afterwards.
  EXPECT_EQ(g->object("Minion")->parent(), g->object("Boss"));
  EXPECT_EQ(spare->n, 100);
}

TEST_F(SceneOverrides, AnOverrideLeavesTheBaseAsItIsForTheNextScene) {
  auto g = game();
  // Merges Tuned over Arena first, without loading it into the world. Plain then uses the same
  // base in the same engine, so a merge written into the stored base instead of a copy would show
  // up below as Boss with n 2 and the list {7}.
  g->engine().scenes().scene("Tuned");
  g->load("Plain");
  auto* boss = g->find<Holder>("Boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->n, 1);
  EXPECT_EQ(boss->list, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(boss->other.get(), g->object("Minion"));
  EXPECT_FLOAT_EQ(g->object("Boss")->localPosition().x, 1);
  EXPECT_FLOAT_EQ(g->find<Holder>("Minion")->f, 0.5f);
  // Shows that Plain's own override did arrive: over Tuned the same setting keeps the base's 100.
  EXPECT_EQ(g->find<Holder>("Spare")->n, 101);
}

TEST_F(SceneOverrides, ABaseIsNoSceneOfItsOwnButIsCheckedWithTheRest) {
  auto g = game();
  // Bases are not found by scene name, neither by the query nor by the request that throws, yet
  // the check of all files below accepts the folder that holds one.
  EXPECT_FALSE(g->engine().scenes().hasScene("Arena"));
  EXPECT_THROW(g->engine().scenes().scene("Arena"), SceneError);
  EXPECT_NO_THROW(g->engine().scenes().checkAll());
  // A fault in a base that no scene names yet is still found before play.
  write("bases/Unused.json", R"({"objects": [{"name": "A", "colour": 1}]})");
  // The file was written after the first check had passed, so this only works if every check looks
  // at the folder again instead of relying on an earlier listing.
  try {
    g->engine().scenes().checkAll();
    FAIL() << "accepted";
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()),
              "assets/scenes/bases/Unused.json: object \"A\", field \"colour\": unknown field");
  }
}

// A base that fails its check fails every scene over it, the second as the first, each time
// naming the base's file.
TEST_F(SceneOverrides, AFaultyBaseFailsEverySceneOverIt) {
  write("bases/Broken.json", R"({"objects": [{"name": "A", "colour": 1}]})");
  // An override with nothing but a name is a fault too. The base's message is expected all the
  // same, so the base has to be checked before the overrides laid over it.
  write("One.json", R"({"base": "Broken", "overrides": [{"name": "A"}]})");
  write("Two.json", R"({"base": "Broken", "overrides": [{"name": "A"}]})");
  auto g = game();
  // One is asked for again at the end, so a failure remembered from the first request must not
  // turn into acceptance or a different message.
  for (const char* scene : {"One", "Two", "One"}) {
    try {
      g->engine().scenes().scene(scene);
      // Records the failure without leaving the test, so the remaining scenes are still tried.
      // FAIL() would return at once.
      ADD_FAILURE() << scene << " accepted";
    } catch (const SceneError& e) {
      EXPECT_EQ(std::string(e.what()),
                "assets/scenes/bases/Broken.json: object \"A\", field \"colour\": unknown field")
          << scene;
    }
  }
}

struct BadOverride {
  const char* name;
  const char* overrides;  // the file assets/scenes/Bad.json
  // The complete text, compared for equality. It starts with the file at fault, which is the
  // base's when the fault lies there.
  const char* message;
  // Last and defaulted, so the cases that build on Arena can leave it out.
  const char* base = nullptr;  // when given, the file assets/scenes/bases/Odd.json
};

// The parameter is added here and not in SceneOverrides, so the plain tests above remain ordinary
// TEST_F cases.
class SceneOverrideFaults : public SceneOverrides,
                            public ::testing::WithParamInterface<BadOverride> {};

TEST_P(SceneOverrideFaults, FaultIsRefusedWithWhereAndWhat) {
  write("Bad.json", GetParam().overrides);
  // A case with a base of its own must name it "Odd" in its overrides, since that is the file
  // written here.
  if (GetParam().base) write("bases/Odd.json", GetParam().base);
  auto g = game();
  try {
    // Asks for this one scene instead of checking every file, so a fault in Odd.json is reached
    // through the scene that names it.
    g->engine().scenes().scene("Bad");
    FAIL() << "accepted";
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Overrides of one Holder setting on one object, for the cases about settings.
#define SET_ON(object, settings)                                                   \
  R"({"base": "Arena", "overrides": [{"name": ")" object R"(", "components": [)" \
  R"({"type": "Holder", )" settings R"(}]}]})"

// Several cases fix which check comes first. "../Tuned" leads to a file that exists, so it is
// refused for its name and not for being missing. A base with a "base" field is refused outright,
// so a base naming itself cannot loop. "nope", which the class lacks, gets the same message as
// "s", which Spare merely leaves unset: settings are compared with the base before the class. A
// replaced value of the wrong type gets the ordinary type message, under the overriding file's
// name. SET_ON joins its pieces as adjacent literals, so both arguments must be string literals.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneOverrideFaults,
    ::testing::Values(
        // The file's top level.
        BadOverride{"UnknownBase", R"({"base": "Nowhere", "overrides": [{"name": "Boss"}]})",
                    "assets/scenes/Bad.json, field \"base\": no base scene named \"Nowhere\" "
                    "(assets/scenes/bases/Nowhere.json)"},
        BadOverride{"BaseOutsideTheFolder",
                    R"({"base": "../Tuned", "overrides": [{"name": "Boss"}]})",
                    "assets/scenes/Bad.json, field \"base\": no base scene named \"../Tuned\" "
                    "(assets/scenes/bases/../Tuned.json)"},
        BadOverride{"BaseNotAName", R"({"base": 3, "overrides": [{"name": "Boss"}]})",
                    "assets/scenes/Bad.json, field \"base\": expected a scene name, got an "
                    "integer"},
        BadOverride{"ObjectsBesideABase", R"({"base": "Arena", "objects": []})",
                    "assets/scenes/Bad.json, field \"objects\": a scene with a base lists "
                    "\"overrides\", not \"objects\""},
        BadOverride{"UnknownTopField",
                    R"({"base": "Arena", "overrides": [{"name": "Boss"}], "extra": 1})",
                    "assets/scenes/Bad.json, field \"extra\": unknown field"},
        BadOverride{"NoOverrides", R"({"base": "Arena"})",
                    "assets/scenes/Bad.json: needs a list \"overrides\""},
        BadOverride{"NoOverridesInTheList", R"({"base": "Arena", "overrides": []})",
                    "assets/scenes/Bad.json, field \"overrides\": names nothing of the base"},
        // Bases.
        BadOverride{"BaseNamingABase", R"({"base": "Odd", "overrides": [{"name": "Boss"}]})",
                    "assets/scenes/bases/Odd.json, field \"base\": a base scene is a whole scene "
                    "and cannot name a base of its own",
                    R"({"base": "Arena", "overrides": [{"name": "Spare", "components":
                        [{"type": "Holder", "n": 5}]}]})"},
        BadOverride{"BaseNamingItself", R"({"base": "Odd", "overrides": [{"name": "Boss"}]})",
                    "assets/scenes/bases/Odd.json, field \"base\": a base scene is a whole scene "
                    "and cannot name a base of its own",
                    R"({"base": "Odd", "overrides": [{"name": "Boss"}]})"},
        BadOverride{"FaultOfTheBaseNamesTheBase",
                    R"({"base": "Odd", "overrides": [{"name": "A", "components":
                        [{"type": "Holder", "n": 5}]}]})",
                    "assets/scenes/bases/Odd.json: object \"A\", field \"colour\": unknown field",
                    R"({"objects": [{"name": "A", "colour": 1, "components": [{"type": "Holder",
                        "n": 1}]}]})"},
        // Objects.
        BadOverride{"OverrideWithoutName", R"({"base": "Arena", "overrides": [{"tag": "x"}]})",
                    "assets/scenes/Bad.json: every override needs a \"name\""},
        BadOverride{"UnknownObject", R"({"base": "Arena", "overrides": [{"name": "Ghost"}]})",
                    "assets/scenes/Bad.json: object \"Ghost\": the base scene \"Arena\" has no "
                    "object of this name"},
        BadOverride{"ObjectNamedTwice",
                    R"({"base": "Arena", "overrides": [{"name": "Boss", "tag": "A"},
                                                       {"name": "Boss", "tag": "B"}]})",
                    "assets/scenes/Bad.json: object \"Boss\": the name is used twice in this "
                    "file"},
        BadOverride{"ObjectOverrideNamingNothing",
                    R"({"base": "Arena", "overrides": [{"name": "Boss"}]})",
                    "assets/scenes/Bad.json: object \"Boss\": names nothing of the base object"},
        BadOverride{"ObjectValueTheBaseDoesNotSet",
                    R"({"base": "Arena", "overrides": [{"name": "Spare", "tag": "x"}]})",
                    "assets/scenes/Bad.json: object \"Spare\", field \"tag\": the base object "
                    "does not set this field; an override only replaces what the base sets"},
        BadOverride{"UnknownObjectField",
                    R"({"base": "Arena", "overrides": [{"name": "Boss", "children": []}]})",
                    "assets/scenes/Bad.json: object \"Boss\", field \"children\": unknown field"},
        BadOverride{"ObjectValueOfTheWrongType",
                    R"({"base": "Arena", "overrides": [{"name": "Boss", "position": "here"}]})",
                    "assets/scenes/Bad.json: object \"Boss\", field \"position\": expected [x, "
                    "y] or [x, y, z]"},
        // Components.
        BadOverride{"ComponentsNotAList",
                    R"({"base": "Arena", "overrides": [{"name": "Boss", "components": {}}]})",
                    "assets/scenes/Bad.json: object \"Boss\", field \"components\": "
                    "\"components\" must be a list"},
        BadOverride{"NoComponentsInTheList",
                    R"({"base": "Arena", "overrides": [{"name": "Boss", "components": []}]})",
                    "assets/scenes/Bad.json: object \"Boss\", field \"components\": names "
                    "nothing of the base object"},
        BadOverride{"ComponentWithoutType",
                    R"({"base": "Arena", "overrides": [{"name": "Boss", "components":
                        [{"n": 3}]}]})",
                    "assets/scenes/Bad.json: object \"Boss\": every component needs a \"type\""},
        BadOverride{"ComponentTheBaseObjectLacks",
                    R"({"base": "Arena", "overrides": [{"name": "Boss", "components":
                        [{"type": "RectTransform", "size": [1, 1]}]}]})",
                    "assets/scenes/Bad.json: object \"Boss\": the base object has no component "
                    "\"RectTransform\""},
        BadOverride{"ComponentOfAKindTheBaseObjectHasTwice", SET_ON("Twins", R"("n": 3)"),
                    "assets/scenes/Bad.json: object \"Twins\": the base object has more than one "
                    "\"Holder\"; an override cannot tell them apart"},
        BadOverride{"ComponentNamedTwice",
                    R"({"base": "Arena", "overrides": [{"name": "Boss", "components":
                        [{"type": "Holder", "n": 3}, {"type": "Holder", "s": "x"}]}]})",
                    "assets/scenes/Bad.json: object \"Boss\": component \"Holder\" is named "
                    "twice"},
        BadOverride{"ComponentOverrideNamingNothing",
                    R"({"base": "Arena", "overrides": [{"name": "Boss", "components":
                        [{"type": "Holder"}]}]})",
                    "assets/scenes/Bad.json: object \"Boss\": the override of \"Holder\" names "
                    "nothing of it"},
        // Settings.
        BadOverride{"SettingTheBaseDoesNotSet", SET_ON("Spare", R"("s": "x")"),
                    "assets/scenes/Bad.json: object \"Spare\", field \"s\": the base's \"Holder\" "
                    "does not set this field; an override only replaces what the base sets"},
        BadOverride{"SettingTheClassLacks", SET_ON("Boss", R"("nope": 1)"),
                    "assets/scenes/Bad.json: object \"Boss\", field \"nope\": the base's "
                    "\"Holder\" does not set this field; an override only replaces what the base "
                    "sets"},
        BadOverride{"SettingOfTheWrongType", SET_ON("Boss", R"("n": "two")"),
                    "assets/scenes/Bad.json: object \"Boss\", field \"n\": expected an integer, "
                    "got a string"},
        BadOverride{"SettingOfTheWrongTypeOnAChild", SET_ON("Minion", R"("f": true)"),
                    "assets/scenes/Bad.json: object \"Minion\", field \"f\": expected a number, "
                    "got a boolean"},
        BadOverride{"ReferenceToNoObjectOfTheBase", SET_ON("Boss", R"("other": "Nobody")"),
                    "assets/scenes/Bad.json: object \"Boss\", field \"other\": no object named "
                    "\"Nobody\" in this file"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef SET_ON

}  // namespace
}  // namespace rr
