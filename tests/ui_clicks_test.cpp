// Button clicks: a press and a release over the same clickable button click it, select it in the
// event system and call its handlers in order. Anything else (release on another button or off
// every button, a button that is not clickable, an inactive one, one destroyed while held) clicks
// nothing; a canvas over the others takes the pointer first unless it is inactive or going.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// Screen points (the screen is the canvas, 720 x 1280, one pixel a unit).
constexpr Vec2 kLeft{180, 640};
constexpr Vec2 kRight{540, 640};
constexpr Vec2 kIcon{640, 640};
constexpr Vec2 kNowhere{360, 100};

// One canvas with an event system: a backdrop button BACK over all but the bottom of the screen,
// and over it the buttons LEFT and RIGHT side by side; RIGHT holds an image ICON, which has no
// button of its own. A click calls a handler that notes the button's name.
struct Board {
  test::TestGame game{test::TestGameOptions{
      .assets = std::filesystem::path(RR_SOURCE_DIR) / "tests" / "fixtures" / "empty",
      .registerGame = false}};
  std::vector<std::string> clicks;
  SceneObject& canvas = makeCanvas("CANVAS", 0);

  Board() {
    canvas.addComponent<EventSystem>();
    button("BACK", canvas, {0, 140}, {720, 1000});
    button("LEFT", canvas, {-180, 0}, {300, 200});
    element("ICON", button("RIGHT", canvas, {180, 0}, {300, 200}), {100, 0}, {60, 60});
  }

  World& world() { return game.world(); }
  SceneObject& object(const std::string& name) { return *game.object(name); }
  Button& buttonOf(const std::string& name) { return *object(name).getComponent<Button>(); }

  SceneObject& makeCanvas(const std::string& name, int order) {
    SceneObject& c = world().createObject(name);
    c.addComponent<Canvas>(Vec2{720, 1280}).sortingOrder = order;
    c.addComponent<GraphicRaycaster>();
    return c;
  }
  SceneObject& element(const std::string& name, SceneObject& parent, Vec2 position, Vec2 size) {
    SceneObject& o = world().createObject(name);
    o.setParent(&parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchoredPosition = position;
    rt.size = size;
    o.addComponent<Image>();
    return o;
  }
  SceneObject& button(const std::string& name, SceneObject& parent, Vec2 position, Vec2 size) {
    SceneObject& o = element(name, parent, position, size);
    auto& b = o.addComponent<Button>();
    b.onClick.push_back(noting(b, name));
    return o;
  }
  // A handler on `component` that notes `name` (and touches nothing of the component).
  HandlerBinding noting(Component& component, const std::string& name) {
    return HandlerBinding(
        component, [this, name](Component&, int) { clicks.push_back(name); }, 0, name);
  }
  // A full-screen canvas of a larger order with one full-screen button, OVER.
  SceneObject& overlay() {
    SceneObject& c = makeCanvas("OVERLAY", 1);
    button("OVER", c, {0, 0}, {720, 1280});
    return c;
  }

  // The pointer pressed at `at` for a frame; `held` runs; then a frame held at `to`, and one
  // released there.
  void press(Vec2 at, Vec2 to, const std::function<void(Board&)>& held = {}) {
    game.input().mouseHeld = true;
    game.input().mousePosition = at;
    game.frame();
    if (held) held(*this);
    game.input().mousePosition = to;
    game.frame();
    game.input().mouseHeld = false;
    game.frame();
  }
  void click(Vec2 at) { press(at, at); }
  std::string selected() {
    SceneObject* o = world().findObjectOfType<EventSystem>()->currentSelected();
    return o ? o->name() : "";
  }
};

TEST(ButtonClicks, APressAndAReleaseOverOneClickableButtonClickIt) {
  struct Case {
    const char* what;
    Vec2 press, release;
    std::function<void(Board&)> before;  // before the press
    std::function<void(Board&)> held;    // between the press and the release
    std::vector<std::string> clicked;
    std::string selected;  // empty: none
  };
  const auto nothing = [](Board&) {};
  const Case cases[] = {
      {"press and release on one button", kLeft, kLeft, nothing, nothing, {"LEFT"}, "LEFT"},
      {"released on another button", kLeft, kRight, nothing, nothing, {}, ""},
      {"released where no button is", kLeft, kNowhere, nothing, nothing, {}, ""},
      {"pressed where no button is", kNowhere, kLeft, nothing, nothing, {}, ""},
      {"an image without a button clicks the button it sits in", kIcon, kIcon, nothing, nothing,
       {"RIGHT"}, "RIGHT"},
      {"a button that is not interactable", kLeft, kLeft,
       [](Board& b) { b.buttonOf("LEFT").interactable = false; }, nothing, {}, ""},
      {"a button made not interactable while held", kLeft, kLeft, nothing,
       [](Board& b) { b.buttonOf("LEFT").interactable = false; }, {}, ""},
      {"a button made interactable only while held", kLeft, kLeft,
       [](Board& b) { b.buttonOf("LEFT").interactable = false; },
       [](Board& b) { b.buttonOf("LEFT").interactable = true; }, {}, ""},
      {"an inactive button lets the click through to the one beneath", kLeft, kLeft,
       [](Board& b) { b.object("LEFT").setActive(false); }, nothing, {"BACK"}, "BACK"},
      {"a button destroyed while held", kLeft, kLeft, nothing,
       [](Board& b) { b.world().destroy(&b.object("LEFT")); }, {}, ""},
      {"a canvas over the others takes the click", kLeft, kLeft,
       [](Board& b) { b.overlay(); }, nothing, {"OVER"}, "OVER"},
      {"a canvas over them with nothing at the point passes it on", kLeft, kLeft,
       [](Board& b) {
         b.overlay();
         b.object("OVER").setActive(false);
       },
       nothing, {"LEFT"}, "LEFT"},
      {"an inactive canvas over them takes none", kLeft, kLeft,
       [](Board& b) { b.overlay().setActive(false); }, nothing, {"LEFT"}, "LEFT"},
      {"a canvas whose destroy is pending takes none", kLeft, kLeft,
       [](Board& b) { b.world().destroy(&b.overlay()); }, nothing, {"LEFT"}, "LEFT"},
  };
  for (const Case& c : cases) {
    Board board;
    c.before(board);
    board.press(c.press, c.release, c.held);
    EXPECT_EQ(board.clicks, c.clicked) << c.what;
    EXPECT_EQ(board.selected(), c.selected) << c.what;
  }
}

// The click calls the handlers that the button had when it was clicked: one that a handler adds
// answers from the next click on.
TEST(ButtonClicks, AHandlerAddedDuringAClickIsCalledFromTheNextClickOn) {
  Board board;
  Button& left = board.buttonOf("LEFT");
  left.onClick.push_back(HandlerBinding(
      left,
      [&board, &left](Component&, int) {
        board.clicks.push_back("ADDING");
        left.onClick.push_back(board.noting(left, "ADDED"));
      },
      0, "LEFT.adding"));
  board.click(kLeft);
  EXPECT_EQ(board.clicks, (std::vector<std::string>{"LEFT", "ADDING"}));
  board.clicks.clear();
  board.click(kLeft);
  EXPECT_EQ(board.clicks, (std::vector<std::string>{"LEFT", "ADDING", "ADDED"}));
}

// A handler on an object that is gone is skipped, even once a newer object holds the gone one's
// place in the world; the button's other handlers still run.
TEST(ButtonClicks, AHandlerWhoseObjectIsGoneIsSkipped) {
  Board board;
  SceneObject& target = board.world().createObject("TARGET");
  Button& left = board.buttonOf("LEFT");
  left.onClick.insert(left.onClick.begin(), board.noting(target.addComponent<Text>(), "TARGET"));
  board.click(kLeft);
  ASSERT_EQ(board.clicks, (std::vector<std::string>{"TARGET", "LEFT"}));

  board.world().destroy(&target);
  board.game.frame();
  for (int i = 0; i < 4; ++i) board.world().createObject("NEWCOMER").addComponent<Text>();
  board.clicks.clear();
  board.click(kLeft);
  EXPECT_EQ(board.clicks, std::vector<std::string>{"LEFT"});
  EXPECT_EQ(board.selected(), "LEFT");
}

}  // namespace
}  // namespace rr
