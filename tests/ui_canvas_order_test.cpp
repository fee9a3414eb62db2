// Canvases by sorting order: a canvas of a larger order draws over, and takes the clicks before,
// one of a smaller order, whichever was made first; equal orders go by creation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/render/scene_renderer.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

struct Layered {
  test::TestGame game{test::TestGameOptions{
      .assets = std::filesystem::path(RR_SOURCE_DIR) / "tests" / "fixtures" / "empty",
      .registerGame = false}};
  std::vector<std::string> clicks;

  // A full-screen canvas of this order holding one full-screen button named `name`.
  void canvas(const std::string& name, int order) {
    World& world = game.world();
    SceneObject& c = world.createObject(name + "_CANVAS");
    c.addComponent<Canvas>(Vec2{720, 1280}).sortingOrder = order;
    c.addComponent<GraphicRaycaster>();
    SceneObject& b = world.createObject(name);
    b.setParent(&c);
    b.addComponent<RectTransform>().size = {720, 1280};
    auto tex = std::make_shared<Texture>(1, 1);
    b.addComponent<Image>().setSprite(Sprite::create(tex, {0, 0, 1, 1}, {0.5f, 0.5f}, 1, name));
    auto& button = b.addComponent<Button>();
    button.onClick.push_back(HandlerBinding(
        button, [this, name](Component&, int) { clicks.push_back(name); }, 0, name));
  }
};

TEST(CanvasOrder, ALargerOrderDrawsOverAndTakesTheClickWhicheverWasMadeFirst) {
  struct Case {
    int firstOrder, secondOrder;
    const char* wins;
  };
  for (Case c : {Case{1000, 0, "FIRST"}, Case{0, 1000, "SECOND"}, Case{0, 0, "SECOND"}, Case{-1, -5, "FIRST"}}) {
    Layered l;
    l.canvas("FIRST", c.firstOrder);
    l.canvas("SECOND", c.secondOrder);
    DrawList list;
    buildDrawList(l.game.world(), 720, 1280, list, {720, 1280});
    ASSERT_EQ(list.items.size(), 2u);
    const auto& top = std::get<DrawQuad>(list.items.back());
    const SceneObject* winner = l.game.world().findByName(c.wins);
    EXPECT_EQ(top.texture, winner->getComponent<Image>()->sprite()->texture) << c.wins;
    l.game.click("FIRST");  // both buttons span the screen: the click lands on the top one
    EXPECT_EQ(l.clicks, std::vector<std::string>{c.wins}) << c.firstOrder << " " << c.secondOrder;
  }
}

}  // namespace
}  // namespace rr
