// Scene and template files are checked strictly: every fault is refused with a message naming the
// file, the object and the field.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/field_holder.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::Holder;

// Writes small scene, template and picture files into a temporary folder, then compiles or loads
// them through an engine and compares error texts, object settings, log lines and pixels.
// SceneFolder supplies the folder and the game, and the parameterised fixtures build on it. Asking
// the engine for a scene compiles it, which checks its references, handlers and picture headers;
// loading it creates the objects and shows the decoded pictures. The order of writing, compiling
// and loading therefore decides at which stage a fault has to appear.
struct BadFile {
  const char* name;
  const char* scene;
  const char* message;
};

// A fresh assets folder of the test's own, and a game on it.
class SceneFolder : public ::testing::Test {
 protected:
  std::filesystem::path assets = test::freshTempDir("assets");
  // The game is a local of the test body, so it is already destroyed when its folder is removed
  // here.
  void TearDown() override { std::filesystem::remove_all(assets); }
  // Holder has to be registered before a scene that uses it is compiled, and the "shot" template
  // is written first so that a "prefab" setting has something to name. Files a test adds after
  // this call are still found, as long as they exist before the scene is compiled.
  std::unique_ptr<test::TestGame> game() {
    test::writeText(assets / "templates/shot.json", R"({ "name": "Shot" })");
    auto g = std::make_unique<test::TestGame>(
        test::TestGameOptions{.assets = assets, .registerGame = false});
    g->engine().registry().add<Holder>("Holder");
    return g;
  }
};

// Plain TEST_F tests use this fixture too; they have no parameter, so GetParam() must stay out of
// the fixture's shared code and out of those tests.
class SceneFiles : public SceneFolder, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneFiles, FaultIsRefusedWithWhereAndWhat) {
  test::writeText(assets / "scenes/Bad.json", GetParam().scene);
  auto g = game();
  // A try block instead of EXPECT_THROW, because the message matters as much as the type. FAIL()
  // returns from the test when nothing is thrown, and an exception of another type passes the
  // handler and is reported by the test framework.
  try {
    g->engine().scenes().scene("Bad");
    FAIL() << "accepted";
  } catch (const SceneError& e) {
    // The whole text is compared, so a change of wording in the loader has to be repeated in the
    // table below.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Each row breaks one thing in a scene that is otherwise well formed, so the message can only come
// from that fault. The two range rows pick values that a careless narrowing would hide: 4294967297
// is 2^32 + 1 and would turn into 1 in 32 bits, and 18446744073709551615 is 2^64 - 1, which does
// not fit a signed 64-bit integer and would turn into -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFiles,
    ::testing::Values(
        BadFile{"UnknownObjectField", R"({"objects": [{"name": "A", "colour": 1}]})",
                "assets/scenes/Bad.json: object \"A\", field \"colour\": unknown field"},
        BadFile{"UnknownSetting",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "nope": 1}]}]})",
                "assets/scenes/Bad.json: object \"A\", field \"nope\": unknown field of Holder"},
        BadFile{"WrongType",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "n": "3"}]}]})",
                "assets/scenes/Bad.json: object \"A\", field \"n\": expected an integer, got a "
                "string"},
        BadFile{"FloatForInteger",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "n": 1.5}]}]})",
                "assets/scenes/Bad.json: object \"A\", field \"n\": expected an integer, got a "
                "number"},
        BadFile{"WrongTypeInList",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "list": [1, true]}]}]})",
                "assets/scenes/Bad.json: object \"A\", field \"list\": expected an integer, got a "
                "boolean"},
        BadFile{"MissingTemplate",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "prefab": "ghost"}]}]})",
                "no template named \"ghost\" (assets/templates/ghost.json)"},
        BadFile{"DanglingReference",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "other": "Nobody"}]}]})",
                "assets/scenes/Bad.json: object \"A\", field \"other\": no object named \"Nobody\" "
                "in this file"},
        BadFile{"ReferenceOfTheWrongKind",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "peer": "B"}]},
                                {"name": "B"}]})",
                "assets/scenes/Bad.json: object \"A\", field \"peer\": object \"B\" has no "
                "component of the right kind"},
        BadFile{"UnknownComponentType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "assets/scenes/Bad.json: object \"A\": unknown component type \"Nope\""},
        BadFile{"DuplicateName", R"({"objects": [{"name": "A"}, {"name": "A"}]})",
                "assets/scenes/Bad.json: object \"A\": the name is used twice in this file"},
        BadFile{"UnknownHandler",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder"},
                   {"type": "Button", "onClick": {"target": "A", "handler": "Nope"}}]}]})",
                "assets/scenes/Bad.json: object \"A\", field \"onClick\": object \"A\" has no "
                "handler \"Nope\""},
        BadFile{"HandlerArgumentMissing",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder"},
                   {"type": "Button", "onClick": {"target": "A", "handler": "PokeWith"}}]}]})",
                "assets/scenes/Bad.json: object \"A\", field \"onClick\": handler \"PokeWith\" "
                "takes an integer \"arg\""},
        BadFile{"IntegerBeyondTheUnsignedRange",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "n": 18446744073709551615}]}]})",
                "assets/scenes/Bad.json: object \"A\", field \"n\": integer out of 32-bit range"},
        BadFile{"HandlerArgumentBeyondTheRange",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder"},
                   {"type": "Button", "onClick": {"target": "A", "handler": "PokeWith", "arg": 4294967297}}]}]})",
                "assets/scenes/Bad.json: object \"A\", field \"onClick\": \"arg\" out of 32-bit "
                "range"},
        BadFile{"MissingPicture",
                R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "ghost"}]}]})",
                "assets/scenes/Bad.json: object \"A\", field \"sprite\": no picture named \"ghost\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, InvalidJsonNamesTheFile) {
  test::writeText(assets / "scenes/Bad.json", "{ \"objects\": [ ");
  auto g = game();
  try {
    g->engine().scenes().scene("Bad");
    FAIL() << "accepted";
  } catch (const SceneError& e) {
    // Looks for the file and the kind of fault only, which leaves the rest of the message open.
    EXPECT_NE(std::string(e.what()).find("assets/scenes/Bad.json: not valid JSON"), std::string::npos);
  }
}

// The counterpart of the refused files: one value of each kind is followed from the JSON to the
// live component. A names B, which comes later in the file, so references must not depend on the
// order of the objects.
TEST_F(SceneFiles, SettingsReferencesAndHandlersReachTheObjects) {
  test::writeText(assets / "scenes/Good.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Holder", "n": 2, "f": 0.5, "b": true, "s": "hi",
                                  "other": "B", "peer": "B", "prefab": "shot", "list": [1, 2]}]},
    {"name": "B", "components": [{"type": "Holder"}, {"type": "RectTransform"},
                                 {"type": "Button", "onClick": {"target": "B", "handler": "PokeWith", "arg": 7}}]}
  ]})");
  auto g = game();
  g->load("Good");
  auto* a = g->find<Holder>("A");
  auto* b = g->find<Holder>("B");
  // Both pointers are read below, so the test has to stop here if either object or its Holder is
  // missing.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->n, 2);
  EXPECT_FLOAT_EQ(a->f, 0.5f);
  EXPECT_TRUE(a->b);
  EXPECT_EQ(a->s, "hi");
  EXPECT_EQ(a->other.get(), g->object("B"));
  EXPECT_EQ(a->peer.get(), b);
  ASSERT_NE(a->prefab, nullptr);
  // A template goes by its file name, "shot", and not by the name of the object inside it, "Shot".
  EXPECT_EQ(a->prefab->name(), "shot");
  EXPECT_EQ(a->list, (std::vector<int>{1, 2}));
  // Calls the button's handlers directly, so no canvas or click is needed; the argument 7 from the
  // file has to arrive in B's own Holder.
  for (auto& h : g->find<Button>("B")->onClick) h();
  EXPECT_EQ(b->n, 7);
}


// A scene's pictures are checked from their files' headers when it is compiled, and decoded only
// when it loads: a picture whose body is damaged passes the check and fails, with a log line, at
// the load; one whose header is damaged is refused at once.
struct PictureFileCase {
  const char* name;
  size_t keptBytes;     // of the encoded 8 x 4 PNG; 0 for bytes that are no image at all
  // When false, the test ends at the refusal and showsAtTheLoad is not read.
  bool compiles;
  bool showsAtTheLoad;
};

class PictureFiles : public SceneFolder,
                     public ::testing::WithParamInterface<PictureFileCase> {};

// Counts lines and not occurrences: a line that holds the part twice still adds one.
size_t countLines(const LogLines& lines, const std::string& part) {
  size_t n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos;
  return n;
}

TEST_P(PictureFiles, CheckedByTheHeaderAndDecodedAtTheLoad) {
  const PictureFileCase& c = GetParam();
  test::writeText(assets / "scenes/Pic.json",
        R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "pic"}]}]})");
  auto g = game();
  std::vector<uint8_t> bytes = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  // The picture is encoded with the engine's own codec, which is why the game is made before the
  // file is written. SIZE_MAX stands for the whole file, and any other count cuts it.
  if (c.keptBytes > 0) {
    DecodedImage image{8, 4, std::vector<uint8_t>(8 * 4 * 4, 200)};
    bytes = g->engine().pictures().codec().encodePng(image);
    if (c.keptBytes != SIZE_MAX) {
      // Without this, a count at or above the encoded size would make resize() pad the file with
      // zeros or leave it whole instead of cutting it.
      ASSERT_GT(bytes.size(), c.keptBytes);
      // 33 bytes are the 8-byte signature and the 25-byte IHDR chunk (length 4, type 4, data 13,
      // checksum 4). 12 bytes end after the chunk's length field, before the width.
      bytes.resize(c.keptBytes);
    }
  }
  std::filesystem::create_directories(assets / "pictures");
  test::writeBytes(assets / "pictures/pic.png", std::string(bytes.begin(), bytes.end()));

  if (!c.compiles) {
    try {
      g->engine().scenes().scene("Pic");
      FAIL() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_EQ(std::string(e.what()),
                "assets/scenes/Pic.json: object \"A\", field \"sprite\": picture \"pic\" cannot be "
                "read");
    }
    return;
  }
  g->engine().scenes().scene("Pic");
  // Compiling must succeed without a word about the picture, even for the damaged body, since its
  // fault is told at the load.
  EXPECT_EQ(countLines(g->logLines(), "Picture \"pic\""), 0u) << "decoded before the load";
  g->load("Pic");
  auto* image = g->find<Image>("A");
  ASSERT_NE(image, nullptr);
  if (c.showsAtTheLoad) {
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->texture->width(), 8);
    EXPECT_EQ(image->sprite()->texture->height(), 4);
  } else {
    // A damaged body does not stop the load: the object and its Image exist, the sprite is none,
    // and exactly one line tells of it.
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(countLines(g->logLines(), "Picture \"pic\""), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFiles,
    ::testing::Values(PictureFileCase{"Whole", SIZE_MAX, true, true},
                      // The signature and the IHDR chunk: width and height, and nothing more.
                      PictureFileCase{"BodyCutOff", 33, true, false},
                      PictureFileCase{"HeaderCutOff", 12, false, false},
                      PictureFileCase{"NoImage", 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A JPEG's frame header can come after metadata much longer than the start of the file that a
// header check reads first; it is still found there, and a file that ends before it is refused.
struct LongMetadataCase {
  const char* name;
  bool cutAfterMetadata;  // the file ends where the metadata does
  bool compiles;
};

class LongMetadata : public SceneFolder, public ::testing::WithParamInterface<LongMetadataCase> {};

TEST_P(LongMetadata, FrameHeaderFoundAfterIt) {
  const LongMetadataCase& c = GetParam();
  test::writeText(assets / "scenes/Pic.json",
        R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "pic"}]}]})");
  auto g = game();
  const std::string jpeg = test::readBytes(test::gameAssets() / "pictures/hidden_stage_1.jpg");
  // The segment is spliced in after these two bytes, so they have to be the start-of-image marker.
  ASSERT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  // An application segment of 20000 bytes right after the start-of-image marker.
  const size_t length = 20000;
  // The marker FF E9 is followed by a big-endian length that counts its own two bytes but not the
  // marker. 20000 is 0x4E20, so the bytes are 4E and 20, followed by 19998 bytes of filler.
  std::string segment = "\xFF\xE9";
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  segment += std::string(length - 2, 'm');
  // The start marker and the segment take 2 + 20002 bytes, so the rest of the picture begins at
  // offset 20004; in the cut case the file ends there and holds no frame header.
  std::string bytes = jpeg.substr(0, 2) + segment + (c.cutAfterMetadata ? "" : jpeg.substr(2));
  std::filesystem::create_directories(assets / "pictures");
  test::writeBytes(assets / "pictures/pic.jpg", bytes);

  if (!c.compiles) {
    EXPECT_THROW(g->engine().scenes().scene("Pic"), SceneError);
    return;
  }
  g->engine().scenes().scene("Pic");
  g->load("Pic");
  auto* image = g->find<Image>("A");
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->sprite(), nullptr);
  // The picture without the added segment, decoded directly, gives the expected result: the
  // metadata must change neither the size nor a single pixel.
  std::optional<DecodedImage> whole =
      g->engine().pictures().codec().decode(
          std::span(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()), nullptr);
  ASSERT_TRUE(whole);
  EXPECT_EQ(image->sprite()->texture->width(), whole->width);
  EXPECT_EQ(image->sprite()->texture->height(), whole->height);
  EXPECT_EQ(image->sprite()->texture->rgba(), whole->rgba);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongMetadata,
                         ::testing::Values(LongMetadataCase{"WholeFile", false, true},
                                           LongMetadataCase{"EndsAfterTheMetadata", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pictures of a scene are decoded side by side, and may be decoded ahead while the scene
// files are checked, yet what went wrong with them is told at the load, in the order of their
// names, as when they were decoded one after another there; the good ones show as decoded.
class ScenePicturesAhead : public SceneFolder, public ::testing::WithParamInterface<bool> {};

TEST_P(ScenePicturesAhead, FaultsAreToldAtTheLoadInTheOrderOfTheNames) {
  const bool ahead = GetParam();
  // Kept in ascending order, because this list is also the expected order of the log lines.
  const std::vector<std::string> broken = {"a1", "b2", "c3", "d4", "e5", "f6", "g7", "h8"};
  std::vector<std::string> names = broken;
  names.push_back("good");
  std::string objects;
  // Listed in the scene backwards, so that the order of the lines is not the scene's.
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    objects += std::string(objects.empty() ? "" : ", ") + R"({"name": ")" + *it +
               R"(", "components": [{"type": "Image", "sprite": ")" + *it + R"("}]})";
  test::writeText(assets / "scenes/Pics.json", R"({"objects": [)" + objects + "]}");
  auto g = game();
  DecodedImage image{8, 4, std::vector<uint8_t>(8 * 4 * 4, 200)};
  // Makes the second pixel differ from the rest, so that the comparison at the end is not between
  // uniform pictures.
  image.rgba[5] = 7;
  std::vector<uint8_t> png = g->engine().pictures().codec().encodePng(image);
  std::filesystem::create_directories(assets / "pictures");
  test::writeBytes(assets / "pictures/good.png", std::string(png.begin(), png.end()));
  // The body cut off: each passes the header check and fails at the load.
  for (const std::string& name : broken)
    test::writeBytes(assets / "pictures" / (name + ".png"), std::string(png.begin(), png.begin() + 33));
  // Runs before the check, so that decoding may already be under way while the files are checked;
  // without it the pictures are left to the load.
  if (ahead) g->engine().scenes().prefetchPicturesOf("Pics");
  g->engine().scenes().checkAll();
  // Holds in both modes: a picture decoded ahead keeps its failure to itself until the scene is
  // loaded.
  EXPECT_EQ(countLines(g->logLines(), "Picture "), 0u) << "told before the load";
  g->load("Pics");
  std::vector<std::string> told;
  // The log is the outer loop, so the names are gathered in the order they were told, and a
  // picture reported twice would appear twice and fail the comparison.
  for (const std::string& line : g->logLines())
    for (const std::string& name : broken)
      if (line.find("Picture \"" + name + "\"") != std::string::npos) told.push_back(name);
  EXPECT_EQ(told, broken);
  auto* good = g->find<Image>("good");
  ASSERT_TRUE(good && good->sprite());
  EXPECT_EQ(good->sprite()->texture->rgba(), image.rgba);
  // Eight broken pictures and one good one make 9: failed attempts count as well, and the load
  // must take over what was decoded ahead instead of repeating it.
  EXPECT_EQ(g->engine().pictures().decodes(), names.size()) << "each decoded once";
}

// Bool() gives false and then true, so the same expectations run without and with the prefetch.
INSTANTIATE_TEST_SUITE_P(Cases, ScenePicturesAhead, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DecodedAhead" : "AtTheLoad"; });

// A scene file that cannot be read decodes nothing ahead; checking it finds the fault as before.
TEST_F(SceneFolder, AnUnreadableSceneDecodesNothingAhead) {
  test::writeText(assets / "scenes/Bad.json", R"({"objects": [)");
  auto g = game();
  // Neither a scene that is cut off nor one without a file may throw or log here; the fault is
  // left for checkAll() to raise.
  g->engine().scenes().prefetchPicturesOf("Bad");
  g->engine().scenes().prefetchPicturesOf("Nowhere");
  EXPECT_THROW(g->engine().scenes().checkAll(), SceneError);
  EXPECT_TRUE(g->logLines().empty());
}

}  // namespace
}  // namespace rr
