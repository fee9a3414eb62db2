// References that outlive the frame they were made in: a button's handler on another object, and
// a kept object's setting that names an object of its scene. Once the named object is gone, the
// reference reads as none and the handler does nothing, rather than reaching freed memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

class Counter : public Behaviour {
 public:
  int pokes = 0;
  static void describe(ComponentInfo& info) { info.handler("Poke", &Counter::Poke); }
  void Poke() { ++pokes; }
};

// Reads its reference on every tick, as a kept controller reads the objects of its scene.
class Watcher : public Behaviour {
 public:
  ObjectRef other;
  Ref<Counter> counter;
  int seenObject = 0;
  int seenCounter = 0;
  static void describe(ComponentInfo& info) {
    info.field("other", &Watcher::other).field("counter", &Watcher::counter);
  }
  void onTick() override {
    if (SceneObject* o = other.get()) seenObject += o->name() == "Target" ? 1 : 0;
    if (Counter* c = counter.get()) seenCounter += c->pokes >= 0 ? 1 : 0;
  }
};

class References : public ::testing::Test {
 protected:
  std::filesystem::path assets = test::freshTempDir("assets");
  std::unique_ptr<test::TestGame> g;

  void SetUp() override {
    test::writeText(assets / "pictures/white.png",
          test::readBytes(test::gameAssets().parent_path() / "tests/fixtures/runner/pictures/white.png"));
    // A clickable button whose handler lives on another object.
    test::writeText(assets / "scenes/Menu.json", R"({"objects": [
      {"name": "Target", "components": [{"type": "Counter"}]},
      {"name": "CANVAS",
       "components": [{"type": "Canvas"}, {"type": "RectTransform", "size": [720, 1280]},
                      {"type": "GraphicRaycaster"}, {"type": "EventSystem"}],
       "children": [
         {"name": "BUTTON",
          "components": [{"type": "RectTransform", "size": [300, 120]},
                         {"type": "Image", "sprite": "white"},
                         {"type": "Button", "onClick": {"target": "Target", "handler": "Poke"}}]}]}
    ]})");
    // A kept object that names an object of its scene, which is not kept.
    test::writeText(assets / "scenes/First.json", R"({"objects": [
      {"name": "Keeper", "keep": true,
       "components": [{"type": "Watcher", "other": "Target", "counter": "Target"}]},
      {"name": "Target", "components": [{"type": "Counter"}]}
    ]})");
    test::writeText(assets / "scenes/Second.json", R"({"objects": [{"name": "Elsewhere"}]})");
    g = std::make_unique<test::TestGame>(
        test::TestGameOptions{.assets = assets, .registerGame = false});
    g->engine().registry().add<Counter>("Counter");
    g->engine().registry().add<Watcher>("Watcher");
  }
  void TearDown() override {
    g.reset();
    std::filesystem::remove_all(assets);
  }
};

TEST_F(References, ButtonWhoseHandlerObjectIsGoneDoesNothingOnClick) {
  g->load("Menu");
  g->click("BUTTON");
  ASSERT_EQ(g->find<Counter>("Target")->pokes, 1);

  g->world().destroy(g->object("Target"));
  g->frame();
  ASSERT_EQ(g->object("Target"), nullptr);
  g->click("BUTTON");  // must neither crash nor reach the freed behaviour
  g->frame();
  EXPECT_NE(g->object("BUTTON"), nullptr);
}

TEST_F(References, KeptObjectReadsNoneOnceItsReferenceLeftWithItsScene) {
  g->load("First");
  g->frame();
  auto* watcher = g->find<Watcher>("Keeper");
  ASSERT_NE(watcher, nullptr);
  EXPECT_EQ(watcher->seenObject, 1);
  EXPECT_EQ(watcher->seenCounter, 1);

  Scene* first = g->world().loadedScenes().front();
  ASSERT_TRUE(g->world().loadSceneAdditive("Second"));
  g->world().unloadSceneAsync(*first);
  g->frame();  // the unload is carried out at the end of this frame
  ASSERT_EQ(g->object("Target"), nullptr);
  ASSERT_EQ(g->find<Watcher>("Keeper"), watcher);

  g->frame(3);  // the watcher reads its references on each tick
  EXPECT_EQ(watcher->other.get(), nullptr);
  EXPECT_EQ(watcher->counter.get(), nullptr);
  EXPECT_FALSE(watcher->other);
  EXPECT_EQ(watcher->seenObject, 2);  // one more tick ran in the frame of the unload
  EXPECT_EQ(watcher->seenCounter, 2);
}

// A reference made in code follows its target in the same way, and none stays none.
TEST_F(References, ReferenceMadeInCodeReadsNoneAfterTheDestroyIsCarriedOut) {
  g->load("First");
  Counter* counter = g->find<Counter>("Target");
  Ref<Counter> ref(counter);
  ObjectRef object(&counter->object());
  EXPECT_EQ(ref.get(), counter);
  EXPECT_EQ(object.get(), &counter->object());
  EXPECT_EQ(Ref<Counter>().get(), nullptr);
  EXPECT_EQ(Ref<Counter>(nullptr).get(), nullptr);

  g->world().destroy(&counter->object());
  EXPECT_EQ(ref.get(), counter);  // the rest of the frame still sees it
  g->frame();
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(object.get(), nullptr);
  EXPECT_NE(ref.objectId(), 0u);

  // Objects made afterwards take the places the gone one left; the references still read none.
  for (int i = 0; i < 4; ++i) g->world().createObject("Newcomer").addComponent<Counter>();
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(object.get(), nullptr);
}

}  // namespace
}  // namespace rr
