// A scene's pictures, its objects' and those of every template it can spawn, are decoded when
// the scene loads; a switch keeps what the next scene shares and lets go of the rest, and no frame
// of play decodes a picture.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/field_holder.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::Holder;

// An object showing `picture`, and, unless empty, able to spawn `prefab`.
std::string object(const std::string& name, const std::string& picture,
                   const std::string& prefab = "", bool keep = false) {
  std::string o = R"({"name": ")" + name + R"(", "keep": )" + (keep ? "true" : "false") +
                  R"(, "components": [{"type": "Image", "sprite": ")" + picture + R"("})";
  if (!prefab.empty()) o += R"(, {"type": "Holder", "prefab": ")" + prefab + R"("})";
  return o + "]}";
}

// Scene One shows "one" and "shared", keeps an object showing "kept" across scenes, and can
// spawn "shot", whose "spark" spawns sparks in turn; scene Two shows "shared" and "two".
class ScenePictures : public ::testing::Test {
 protected:
  std::filesystem::path assets = test::freshTempDir("assets");
  std::unique_ptr<test::TestGame> g;

  void SetUp() override {
    test::writeText(assets / "scenes/One.json",
          R"({"objects": [)" + object("A", "one", "shot") + ", " + object("S", "shared") + ", " +
              object("K", "kept", "", true) + "]}");
    test::writeText(assets / "scenes/Two.json",
          R"({"objects": [)" + object("B", "two") + ", " + object("S2", "shared") + "]}");
    test::writeText(assets / "templates/shot.json", object("Shot", "shot_face", "spark"));
    test::writeText(assets / "templates/spark.json", object("Spark", "spark_face", "spark"));
    g = std::make_unique<test::TestGame>(
        test::TestGameOptions{.assets = assets, .registerGame = false});
    g->engine().registry().add<Holder>("Holder");
    std::filesystem::create_directories(assets / "pictures");
    for (const char* name : {"one", "two", "shared", "kept", "shot_face", "spark_face", "unused"}) {
      DecodedImage image{4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)};
      std::vector<uint8_t> png = pictures().codec().encodePng(image);
      test::writeBytes(assets / "pictures" / (std::string(name) + ".png"),
                       std::string(png.begin(), png.end()));
    }
  }
  void TearDown() override {
    g.reset();
    std::filesystem::remove_all(assets);
  }

  Pictures& pictures() { return g->engine().pictures(); }
  std::set<std::string> held() {
    std::set<std::string> out;
    for (const char* name : {"one", "two", "shared", "kept", "shot_face", "spark_face", "unused"})
      if (pictures().held(name)) out.insert(name);
    return out;
  }
  // Loads `next` and unloads every other scene, as the game's scene switch does.
  void switchTo(const std::string& next) {
    g->world().loadSceneAdditive(next);
    g->frame();
    for (Scene* s : g->world().loadedScenes())
      if (s->name() != next) g->world().unloadSceneAsync(*s);
    g->frame();
  }
  SpriteRef shown(const std::string& objectName) {
    Image* image = g->find<Image>(objectName);
    return image ? image->sprite() : nullptr;
  }
};

TEST_F(ScenePictures, ALoadDecodesTheScenesAndItsTemplatesPictures) {
  g->load("One");
  EXPECT_EQ(held(), (std::set<std::string>{"one", "shared", "kept", "shot_face", "spark_face"}));
  EXPECT_EQ(pictures().decodes(), 5u);
  EXPECT_EQ(g->engine().scenes().picturesOf("Two"), (std::set<std::string>{"shared", "two"}));
}

TEST_F(ScenePictures, SpawnsDuringPlayDecodeNothing) {
  g->load("One");
  const size_t decodes = pictures().decodes();
  const Template& shot = g->engine().scenes().templ("shot");
  const Template& spark = g->engine().scenes().templ("spark");
  for (int i = 0; i < 5; ++i) {
    g->world().instantiate(shot);
    g->world().instantiate(spark);
    g->frame();
  }
  EXPECT_EQ(pictures().decodes(), decodes);
  ASSERT_NE(shown("Spark"), nullptr);
  EXPECT_EQ(shown("Spark"), pictures().get("spark_face")) << "the held picture, not a copy";
}

TEST_F(ScenePictures, ASwitchKeepsWhatTheNextSceneSharesAndReleasesTheRest) {
  g->load("One");
  std::weak_ptr<Sprite> one = pictures().get("one");
  SpriteRef shared = shown("S");
  switchTo("Two");
  EXPECT_EQ(held(), (std::set<std::string>{"two", "shared"}));
  EXPECT_EQ(pictures().decodes(), 6u) << "only \"two\" is new";
  EXPECT_EQ(shown("S2"), shared);
  EXPECT_TRUE(one.expired()) << "nothing shows it any more";
}

// A picture let go while an object kept across scenes still shows it is taken back, not decoded
// again, when a scene uses it once more.
TEST_F(ScenePictures, AReleasedPictureStillShownIsTakenBack) {
  g->load("One");
  SpriteRef kept = shown("K");
  ASSERT_NE(kept, nullptr);
  switchTo("Two");
  EXPECT_FALSE(pictures().held("kept"));
  EXPECT_EQ(shown("K"), kept);
  const size_t decodes = pictures().decodes();
  switchTo("One");
  EXPECT_TRUE(pictures().held("kept"));
  EXPECT_EQ(pictures().get("kept"), kept);
  EXPECT_EQ(pictures().decodes(), decodes + 3) << "one, shot_face and spark_face again";
}

// The game itself: over a stage played by the built-in player, through its enemies, items and
// shots, pictures are decoded only in frames that load a scene.
TEST(GameScenePictures, OnlyFramesThatLoadASceneDecode) {
  test::TestGame g("Stage1", test::TestGameOptions{.autoplay = true});
  Pictures& pictures = g.engine().pictures();
  std::vector<std::string> scenes = g.loadedScenes();
  size_t decodes = pictures.decodes();
  for (int frame = 0; frame < 2400; ++frame) {
    g.frame();
    const bool loaded = g.loadedScenes() != scenes;
    if (!loaded) {
      ASSERT_EQ(pictures.decodes(), decodes) << "frame " << frame << " of " << scenes.front();
    }
    scenes = g.loadedScenes();
    decodes = pictures.decodes();
  }
}

}  // namespace
}  // namespace rr
