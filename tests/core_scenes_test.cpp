// Additive loads, asynchronous unloads and the scene-loaded notification during scene switches.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

int handlerRuns = 0;

// The switch pattern the game uses: load the target alongside, and when it has loaded unload
// the first scene of another name.
void removeOthers(Scene& loaded, LoadMode, World& world) {
  ++handlerRuns;
  for (Scene* s : world.loadedScenes())
    if (s->name() != loaded.name()) {
      world.unloadSceneAsync(*s);
      return;
    }
}

void switchTo(World& world, const std::string& target) {
  world.loadSceneAdditive(target);
  world.addSceneLoadedHandler([&world](Scene& s, LoadMode m) { removeOthers(s, m, world); });
}

class Probe : public Behaviour {
 public:
  std::string label;
  int ticks = 0;
  static void describe(ComponentInfo& info) { info.field("label", &Probe::label); }
  void onTick() override { ++ticks; }
};

// Requests the switch on every tick, as a controller does once its delay has run out.
class Switcher : public Behaviour {
 public:
  std::string target;
  static void describe(ComponentInfo& info) { info.field("target", &Switcher::target); }
  void onTick() override {
    switchTo(context().world(), target);
    switchTo(context().world(), target);  // twice in one tick too
  }
};

std::unique_ptr<test::TestGame> makeGame() {
  handlerRuns = 0;
  auto g = std::make_unique<test::TestGame>(test::TestGameOptions{
      .assets = std::filesystem::path(RR_SOURCE_DIR) / "tests/fixtures/core", .registerGame = false});
  g->engine().registry().add<Probe>("Probe");
  g->engine().registry().add<Switcher>("Switcher");
  return g;
}

int count(const LogLines& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

TEST(SceneSwitch, KeptObjectSurvivesAndOnlyTheTargetRemains) {
  auto g = makeGame();
  g->load("One");
  g->frame();
  switchTo(g->world(), "Two");
  EXPECT_EQ(g->loadedScenes(), std::vector<std::string>{"One"});  // carried out at the end of frame
  g->frame();
  EXPECT_EQ(g->loadedScenes(), std::vector<std::string>{"Two"});
  EXPECT_EQ(g->activeScene(), "Two");
  EXPECT_EQ(g->object("OneThing"), nullptr);
  ASSERT_NE(g->object("Keeper"), nullptr);
  auto* keeper = g->find<Probe>("Keeper");
  int before = keeper->ticks;
  g->frame();
  EXPECT_EQ(keeper->ticks, before + 1);
}

TEST(SceneSwitch, RequestRepeatedEveryTickEndsWithOneCopyOfTheTarget) {
  auto g = makeGame();
  g->load("Switching");
  g->frame(3);
  EXPECT_EQ(g->loadedScenes(), std::vector<std::string>{"Two"});
  int twos = 0;
  for (auto& o : g->world().objects()) twos += o->name() == "TwoThing";
  EXPECT_EQ(twos, 1);
  EXPECT_EQ(g->object("Switcher"), nullptr);  // retired before its next tick
}

TEST(SceneSwitch, RepeatedHandlersLeaveTheScenesAsTheFirstRunLeftThem) {
  auto g = makeGame();
  g->load("One");
  for (const char* target : {"Two", "Three", "Two", "Three"}) {
    switchTo(g->world(), target);
    g->frame();
    EXPECT_EQ(g->loadedScenes(), std::vector<std::string>{target});
    EXPECT_EQ(g->activeScene(), target);
  }
  // Every load ran every handler registered so far: 1 + 2 + 3 + 4.
  EXPECT_EQ(handlerRuns, 10);
}

TEST(SceneSwitch, OldSceneStaysActiveUntilItIsUnloaded) {
  auto g = makeGame();
  g->load("One");
  g->world().loadSceneAdditive("Two");  // no handler: both stay loaded
  g->frame();
  EXPECT_EQ(g->loadedScenes(), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(g->activeScene(), "One");
  g->world().unloadSceneAsync(*g->world().loadedScenes()[0]);
  // Gone from the list at once, its objects at the end of the frame.
  EXPECT_EQ(g->loadedScenes(), std::vector<std::string>{"Two"});
  EXPECT_NE(g->object("OneThing"), nullptr);
  g->frame();
  EXPECT_EQ(g->object("OneThing"), nullptr);
  EXPECT_EQ(g->activeScene(), "Two");
}

TEST(SceneSwitch, HandlerAddingAHandlerKeepsRunningAndTheNewOneRunsFromTheNextLoad) {
  auto g = makeGame();
  g->load("One");
  struct Counts {
    World* world;
    int outer = 0, inner = 0;
  } c{&g->world()};
  // One pointer: small enough to live inside the handler itself, read after the list has grown.
  c.world->addSceneLoadedHandler([p = &c](Scene&, LoadMode) {
    p->world->addSceneLoadedHandler([p](Scene&, LoadMode) { ++p->inner; });
    ++p->outer;
  });
  c.world->loadSceneAdditive("Two");
  g->frame();
  EXPECT_EQ(c.outer, 1);
  EXPECT_EQ(c.inner, 0);
  c.world->loadSceneAdditive("Three");
  g->frame();
  EXPECT_EQ(c.outer, 2);
  EXPECT_EQ(c.inner, 1);
}

// Unloads the scene of this name when it is destroyed.
class UnloadOnDestroy : public Behaviour {
 public:
  std::string scene;
  void onDestroyed() override {
    for (Scene* s : context().world().loadedScenes())
      if (s->name() == scene) context().world().unloadSceneAsync(*s);
  }
};

TEST(SceneSwitch, SceneUnloadedByADestroyHookDuringAnUnloadTakesItsObjects) {
  auto g = makeGame();
  Scene& one = g->load("One");
  g->world().loadSceneAdditive("Two");
  g->frame();
  ASSERT_EQ(g->loadedScenes(), (std::vector<std::string>{"One", "Two"}));
  g->world().createObject("Unloader", &one).addComponent<UnloadOnDestroy>().scene = "Two";
  g->world().unloadSceneAsync(one);
  g->frame();
  EXPECT_TRUE(g->loadedScenes().empty());
  EXPECT_EQ(g->object("TwoThing"), nullptr);
  EXPECT_NE(g->object("Keeper"), nullptr);
}

TEST(SceneSwitch, UnknownSceneIsRefusedWithALogLine) {
  auto g = makeGame();
  g->load("One");
  EXPECT_FALSE(g->world().loadSceneAdditive("Nowhere"));
  EXPECT_FALSE(g->world().loadSceneAdditive("../One"));
  EXPECT_EQ(count(g->logLines(), "No scene named \"Nowhere\""), 1);
}

}  // namespace
}  // namespace rr
