// The UI model: rectangles laid out by anchors, pivots and scales, screen-to-local conversion and
// its failures, the ray caster's order, the slider's range and the event system's selection.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// Each test gets a new scene of one canvas and one panel, sets layout fields on elements placed in
// it, and compares what the layout functions, the raycaster, the slider or the event system give
// back with numbers worked out by hand. Expected rectangles are in canvas units with the origin at
// the lower left, while pointer positions are in screen pixels, so a screen point is doubled to
// get its canvas point. Elements must be created in the intended drawing order, because the hit
// tests depend on the order of siblings. Objects live in the world of the fixture's game, and the
// tests hold only pointers and references to them.
std::filesystem::path emptyAssets() {
  return std::filesystem::path(RR_SOURCE_DIR) / "tests/fixtures/empty";
}

// Compares field by field, so a failure shows which of position or size is off; the tolerance of a
// thousandth of a unit absorbs float rounding in the anchor and scale arithmetic.
void expectRect(RectF r, RectF want) {
  EXPECT_NEAR(r.x, want.x, 1e-3);
  EXPECT_NEAR(r.y, want.y, 1e-3);
  EXPECT_NEAR(r.w, want.w, 1e-3);
  EXPECT_NEAR(r.h, want.h, 1e-3);
}

// A 720 x 1280 canvas on a 360 x 640 screen (half a pixel per canvas unit), with a 400 x 600
// panel in its centre: the panel spans canvas x 160..560, y 340..940.
class UiLayout : public ::testing::Test {
 protected:
  UiLayout()
      : game(test::TestGameOptions{
            .assets = emptyAssets(), .screenWidth = 360, .screenHeight = 640, .registerGame = false}) {
    canvasObject = &game.world().createObject("Canvas");
    canvasObject->addComponent<Canvas>(Vec2{720, 1280});
    canvasRt = &canvasObject->addComponent<RectTransform>();
    canvasRt->size = {720, 1280};
    raycaster = &canvasObject->addComponent<GraphicRaycaster>();
    panel = &element("Panel", canvasObject);
    // Only the size is set, so the place comes from the default centred anchor and pivot: (720 -
    // 400) / 2 = 160 and (1280 - 600) / 2 = 340.
    panel->size = {400, 600};
  }

  // Returns the rectangle, not the object, since that is what the tests adjust; the object is
  // reached through object(). Anchor, pivot and size keep their defaults until the caller sets
  // them.
  RectTransform& element(const std::string& name, SceneObject* parent) {
    SceneObject& o = game.world().createObject(name);
    o.setParent(parent);
    return o.addComponent<RectTransform>();
  }
  // An element with an image that takes rays, covering `canvasRect` (lower-left, size) exactly.
  SceneObject& imageAt(const std::string& name, SceneObject* parent, RectF r) {
    // With anchor and pivot both at the lower left, the anchored position is simply the distance
    // between the two lower-left corners: Badge at (250, 450) in Card at (200, 400) gets (50, 50).
    // This gives the exact rectangle only under unscaled parents, as the offset is in the parent's
    // units, and the parent must have a RectTransform because it is dereferenced here.
    RectTransform& rt = element(name, parent);
    rt.anchor = {0, 0};
    rt.pivot = {0, 0};
    RectF p = ui::canvasRect(*parent->getComponent<RectTransform>());
    rt.anchoredPosition = {r.x - p.x, r.y - p.y};
    rt.size = {r.w, r.h};
    rt.object().addComponent<Image>();
    return rt.object();
  }
  // The list starts with a canvas entry, so a raycast that appended would return an extra "Canvas"
  // name and fail even the tests that expect no hits.
  std::vector<std::string> hitsAt(Vec2 screen) {
    std::vector<RaycastResult> results{{canvasObject}};  // replaced, not appended to
    raycaster->raycast(PointerEventData{screen}, results);
    std::vector<std::string> names;
    for (auto& r : results) names.push_back(r.object->name());
    return names;
  }

  // Declared before the pointers because it owns the world they point into; they are null only
  // until the constructor body fills them.
  test::TestGame game;
  SceneObject* canvasObject = nullptr;
  RectTransform* canvasRt = nullptr;
  GraphicRaycaster* raycaster = nullptr;
  RectTransform* panel = nullptr;
};

TEST_F(UiLayout, CanvasSpansTheScreen) {
  EXPECT_FLOAT_EQ(ui::scaleFactor(*canvasObject), 0.5f);
  expectRect(ui::canvasRect(*canvasRt), {0, 0, 720, 1280});
  expectRect(ui::screenRect(*canvasRt), {0, 0, 360, 640});
  expectRect(ui::canvasRect(*panel), {160, 340, 400, 600});
}

struct Placement {
  // Becomes the end of the test's name, so it must be unique in the suite and hold only letters,
  // digits or underscores.
  const char* name;
  Vec2 anchor, pivot, position, size;
  Vec2 scale;
  // The pivot point is the parent's corner plus anchor times parent size plus position; the corner
  // lies pivot times scaled size before it. For UpperRight, x is 160 + 400 - 10 - 50 = 500 and y
  // is 340 + 600 - 10 - 50 = 880.
  RectF canvas;  // expected, in canvas units
};

class RectPlacement : public UiLayout, public ::testing::WithParamInterface<Placement> {};

TEST_P(RectPlacement, InPanel) {
  const Placement& p = GetParam();
  RectTransform& rt = element("E", &panel->object());
  rt.anchor = p.anchor;
  rt.pivot = p.pivot;
  rt.anchoredPosition = p.position;
  rt.size = p.size;
  rt.object().setLocalScale({p.scale.x, p.scale.y, 1});
  expectRect(ui::canvasRect(rt), p.canvas);
  expectRect(ui::screenRect(rt), {p.canvas.x / 2, p.canvas.y / 2, p.canvas.w / 2, p.canvas.h / 2});
}

// A negative scale must still give a positive width: Mirrored has its pivot at canvas x 360 and
// extends 100 to the left, so the rectangle starts at 260.
INSTANTIATE_TEST_SUITE_P(
    Layout, RectPlacement,
    ::testing::Values(
        Placement{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 1}, {310, 590, 100, 100}},
        Placement{"LowerLeft", {0, 0}, {0, 0}, {10, 20}, {50, 60}, {1, 1}, {170, 360, 50, 60}},
        Placement{"UpperRight", {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {1, 1}, {500, 880, 50, 50}},
        Placement{"TopLeftStrip", {0, 1}, {0, 1}, {0, 0}, {100, 30}, {1, 1}, {160, 910, 100, 30}},
        Placement{"ScaledAboutPivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {2, 0.5f},
                  {260, 615, 200, 50}},
        Placement{"ScaledFromCorner", {0.5f, 0.5f}, {0, 0}, {10, 0}, {100, 100}, {2, 2},
                  {370, 640, 200, 200}},
        Placement{"Mirrored", {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {-1, 1}, {260, 640, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLayout, ParentScaleAppliesToChildPositionAndSize) {
  panel->object().setLocalScale({2, 2, 1});  // now canvas x -40..760, y 40..1240
  RectTransform& rt = element("E", &panel->object());
  rt.anchor = {0, 0};
  rt.pivot = {0, 0};
  rt.anchoredPosition = {10, 10};
  rt.size = {30, 40};
  // The panel's scale doubles the offset as well as the size: x is -40 + 2 * 10 = -20, y is 40 + 2
  // * 10 = 60, and 30 x 40 becomes 60 x 80.
  expectRect(ui::canvasRect(rt), {-20, 60, 60, 80});
}

TEST_F(UiLayout, ObjectsWithoutRectangleAreSkippedInTheChain) {
  // Group has no RectTransform, so the element's anchor must resolve against the panel above it
  // and land on the panel's corner.
  SceneObject& group = game.world().createObject("Group");
  group.setParent(&panel->object());
  RectTransform& rt = element("E", &group);
  rt.anchor = {0, 0};
  rt.pivot = {0, 0};
  rt.size = {10, 10};
  expectRect(ui::canvasRect(rt), {160, 340, 10, 10});
}

TEST_F(UiLayout, ScreenPointToLocalIsRelativeToPivotInOwnUnits) {
  RectTransform& rt = element("E", &panel->object());
  rt.pivot = {0, 0};
  rt.anchoredPosition = {10, 0};
  rt.size = {100, 100};
  rt.object().setLocalScale({2, 2, 1});  // pivot at canvas (370, 640)
  Vec2 local;
  ASSERT_TRUE(ui::screenPointToLocal(rt, {195, 340}, local));  // canvas (390, 680)
  // The point is (20, 40) canvas units from the pivot; dividing by the element's scale of 2 gives
  // (10, 20).
  EXPECT_NEAR(local.x, 10, 1e-4);
  EXPECT_NEAR(local.y, 20, 1e-4);

  // The canvas's own rectangle has its origin at its centre.
  ASSERT_TRUE(ui::screenPointToLocal(*canvasRt, {180, 320}, local));
  EXPECT_NEAR(local.x, 0, 1e-4);
  EXPECT_NEAR(local.y, 0, 1e-4);
  ASSERT_TRUE(ui::screenPointToLocal(*canvasRt, {0, 0}, local));
  EXPECT_NEAR(local.x, -360, 1e-4);
  EXPECT_NEAR(local.y, -640, 1e-4);
}

struct Degenerate {
  const char* name;
  Vec2 size;
  Vec2 scale;
};

class ScreenPointToLocalFails : public UiLayout, public ::testing::WithParamInterface<Degenerate> {};

TEST_P(ScreenPointToLocalFails, LeavesResultUntouched) {
  RectTransform& rt = element("E", &panel->object());
  rt.size = GetParam().size;
  rt.object().setLocalScale({GetParam().scale.x, GetParam().scale.y, 1});
  // The point tested is the screen's centre, where the element's pivot sits, so a conversion that
  // went through would write something near (0, 0), not 7.
  Vec2 local{7, 7};
  EXPECT_FALSE(ui::screenPointToLocal(rt, {180, 320}, local));
  EXPECT_EQ(local, (Vec2{7, 7}));
}

// Each case zeroes one axis of size or scale and leaves the other usable, so a check on a single
// axis is not enough to pass.
INSTANTIATE_TEST_SUITE_P(Layout, ScreenPointToLocalFails,
                         ::testing::Values(Degenerate{"ZeroWidth", {0, 100}, {1, 1}},
                                           Degenerate{"ZeroHeight", {100, 0}, {1, 1}},
                                           Degenerate{"ZeroScaleX", {100, 100}, {0, 1}},
                                           Degenerate{"ZeroScaleY", {100, 100}, {1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLayout, ScreenPointToLocalFailsOutsideACanvas) {
  RectTransform& loose = game.world().createObject("Loose").addComponent<RectTransform>();
  Vec2 local{7, 7};
  EXPECT_FALSE(ui::screenPointToLocal(loose, {0, 0}, local));
  EXPECT_EQ(local, (Vec2{7, 7}));
  EXPECT_EQ(ui::canvasOf(loose.object()), nullptr);
  // Without a canvas the scale factor is 0, not 1, so code that divides by it must check for that
  // first.
  EXPECT_EQ(ui::scaleFactor(loose.object()), 0.0f);
}

TEST_F(UiLayout, RaycastListsTopmostFirst) {
  // Canvas children in order: Panel (from the fixture), Sheet, Cover, Label, Caption.
  SceneObject& card = imageAt("Card", &panel->object(), {200, 400, 200, 200});
  imageAt("Badge", &card, {250, 450, 50, 50});
  imageAt("Sheet", canvasObject, {0, 0, 720, 1280});  // a later sibling of the panel: over it
  imageAt("Cover", canvasObject, {240, 440, 100, 100});
  SceneObject& label = imageAt("Label", canvasObject, {0, 420, 720, 20});
  label.getComponent<Image>()->raycastTarget = false;  // a plain picture does not take rays
  RectTransform& caption = element("Caption", canvasObject);
  caption.size = {720, 1280};
  caption.object().addComponent<Text>().raycastTarget = true;
  // The panel has no image: it is never a hit.

  // Canvas (260, 460) is inside everything but the label.
  EXPECT_EQ(hitsAt({130, 230}), (std::vector<std::string>{"Caption", "Cover", "Sheet", "Badge", "Card"}));
  // Canvas (210, 410): Cover starts at 240, Badge at 250.
  EXPECT_EQ(hitsAt({105, 205}), (std::vector<std::string>{"Caption", "Sheet", "Card"}));
  // Canvas (600, 1000): outside the card.
  EXPECT_EQ(hitsAt({300, 500}), (std::vector<std::string>{"Caption", "Sheet"}));

  card.setActive(false);  // its child goes with it
  caption.object().setActive(false);
  EXPECT_EQ(hitsAt({130, 230}), (std::vector<std::string>{"Cover", "Sheet"}));
}

TEST_F(UiLayout, RaycastIgnoresOtherCanvasesAndTextWithoutRays) {
  SceneObject& other = game.world().createObject("OtherCanvas");
  other.addComponent<Canvas>(Vec2{720, 1280});
  // Needed by imageAt, which reads the parent's rectangle to place the image.
  other.addComponent<RectTransform>().size = {720, 1280};
  imageAt("Elsewhere", &other, {0, 0, 720, 1280});
  RectTransform& text = element("Plain", canvasObject);
  text.size = {720, 1280};
  text.object().addComponent<Text>();  // raycastTarget off by default
  EXPECT_EQ(hitsAt({100, 100}), std::vector<std::string>{});
}

TEST_F(UiLayout, InactiveRaycasterFindsNothing) {
  imageAt("Back", canvasObject, {0, 0, 720, 1280});
  canvasObject->setActive(false);
  EXPECT_EQ(hitsAt({100, 100}), std::vector<std::string>{});
}

TEST_F(UiLayout, SliderClampsToItsRange) {
  Slider& s = game.world().createObject("S").addComponent<Slider>();
  struct Case {
    float in, out;
  };
  // No input equals the value left by the one before, so a setValue that ignored NaN would leave 1
  // and fail.
  for (Case c : std::vector<Case>{{0.25f, 0.25f}, {2, 1}, {-1, 0}, {INFINITY, 1}, {NAN, 0}}) {
    s.setValue(c.in);
    EXPECT_EQ(s.value(), c.out) << c.in;
  }
  s.minValue = 10;
  s.maxValue = 20;
  // The bounds are plain fields; the value is checked only after this call has clamped 5 up to the
  // new minimum.
  s.setValue(5);
  EXPECT_EQ(s.value(), 10);
}

TEST_F(UiLayout, SelectionIsClearedOrForgottenWithItsObject) {
  EventSystem& es = canvasObject->addComponent<EventSystem>();
  EXPECT_EQ(es.currentSelected(), nullptr);
  SceneObject& button = game.world().createObject("Button");
  es.setSelected(&button);
  EXPECT_EQ(es.currentSelected(), &button);
  es.setSelected(nullptr);
  EXPECT_EQ(es.currentSelected(), nullptr);
  // Selected again because the selection was just cleared; otherwise the final null would prove
  // nothing about destruction. The frame after destroy lets the removal finish before the
  // selection is read.
  es.setSelected(&button);
  game.world().destroy(&button);
  game.frame();
  EXPECT_EQ(es.currentSelected(), nullptr);
}

}  // namespace
}  // namespace rr
