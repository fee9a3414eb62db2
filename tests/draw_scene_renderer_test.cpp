// The frame as the engine draws it from live objects: field pictures mapped from field units to
// screen pixels, depth order, masks, and the canvas over the field.
#include <gtest/gtest.h>

#include "platform/draw/displays.h"
#include "platform/render/scene_renderer.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// Alpha is left out: `at` reads only the first three of a pixel's four bytes.
struct Rgba {
  int r, g, b;
};

// Black doubles as the background: the tests expect it wherever nothing is drawn.
constexpr Rgba kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// The width is cast before multiplying, so the pixel count is worked out in size_t. The texture is
// uniform, so its dimensions matter only through the size of the sprite cut from it.
std::shared_ptr<Texture> solid(int w, int h, Color c) {
  auto t = std::make_shared<Texture>(w, h);
  t->setPixels(std::vector<Color>(static_cast<size_t>(w) * h, c));
  t->setFilterMode(FilterMode::Point);
  t->apply();
  return t;
}

// The rectangle is read from the texture before the pointer is moved away; after the move `t` is
// empty. The pivot is the middle, so an object's position is the centre of its picture, and at the
// default scale one texture pixel is one field unit.
SpriteRef sprite(std::shared_ptr<Texture> t, float pixelsPerUnit = 1.0f) {
  RectF r{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  return Sprite::create(std::move(t), r, {0.5f, 0.5f}, pixelsPerUnit);
}

// The screen is a tenth of the field: 72 x 128 pixels for 720 x 1280 units.
class SceneDrawTest : public ::testing::Test {
 protected:
  // Field (0, 0) is the middle of the screen, so a field point lands at pixel x = 36 + x / 10 and
  // y = 64 + y / 10, with y counted upwards. The pixel numbers in the tests below follow from
  // this.
  SceneDrawTest()
      : game(test::TestGameOptions{.assets = std::filesystem::path(RR_SOURCE_DIR) / "tests" /
                                             "fixtures" / "draw",
                                   .screenWidth = 72,
                                   .screenHeight = 128,
                                   .registerGame = false,
                                   .draw = true}) {}

  // The object starts without a parent, so the position given is its world position until a test
  // calls setParent. The reference returned lets the test scale, turn, hide or reparent it before
  // the frame is drawn.
  SceneObject& picture(const std::string& name, SpriteRef s, Vec3 position) {
    SceneObject& o = game.world().createObject(name);
    o.setLocalPosition(position);
    o.addComponent<SpriteRenderer>().setSprite(std::move(s));
    return o;
  }

  // Runs a whole game frame before reading the pixels back, so a change made between two calls
  // shows in the second image. A failed read is recorded as a test failure and yields an empty
  // image.
  DecodedImage frame() {
    game.frame();
    auto img = game.engine().video().readPixels();
    EXPECT_TRUE(img.has_value());
    return img ? *img : DecodedImage{};
  }

  // The tests count y from the bottom while the image stores its top row first, so the row is
  // flipped: (46, 84) in a 72 x 128 image reads row 43, at byte (43 * 72 + 46) * 4 = 12568.
  // Nothing is range checked, so x and y must lie inside the image.
  static Rgba at(const DecodedImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Compares each channel on its own, so with the default tolerance a red of 253 passes for 255
  // and 252 does not. Returning an AssertionResult makes a failed EXPECT_TRUE print the pixel and
  // the colour found there.
  static ::testing::AssertionResult isColour(const DecodedImage& img, int x, int y, Rgba want,
                                             int tolerance = 2) {
    Rgba got = at(img, x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.r << ","
                                         << got.g << "," << got.b;
  }

  // GoogleTest builds a new fixture for each test, so objects made in one test are not there in
  // the next.
  test::TestGame game;
};

TEST_F(SceneDrawTest, SpriteShowsItsColourWhereItStands) {
  // 100 x 100 units at (100, 200): screen pixels 41..50 by 79..88.
  picture("red", sprite(solid(100, 100, {1, 0, 0, 1})), {100, 200, 0});
  DecodedImage img = frame();
  // The size is checked first because the pixel positions below hold only for a 72 x 128 image.
  ASSERT_EQ(img.width, 72);
  ASSERT_EQ(img.height, 128);
  EXPECT_TRUE(isColour(img, 46, 84, kRed));
  // Two opposite corners: the first and the last pixel covered in both directions.
  EXPECT_TRUE(isColour(img, 41, 79, kRed));
  EXPECT_TRUE(isColour(img, 50, 88, kRed));
  // One pixel past each of the four edges, so a picture shifted or grown by a single pixel fails.
  EXPECT_TRUE(isColour(img, 40, 84, kBlack));
  EXPECT_TRUE(isColour(img, 51, 84, kBlack));
  EXPECT_TRUE(isColour(img, 46, 78, kBlack));
  EXPECT_TRUE(isColour(img, 46, 89, kBlack));
}

TEST_F(SceneDrawTest, PixelsPerUnitAndScaleSetTheSize) {
  // 50 pixels at 0.5 pixels per unit is 100 units; scale 2 makes 200 units, 20 screen pixels.
  SceneObject& o = picture("red", sprite(solid(50, 50, {1, 0, 0, 1}), 0.5f), {0, 0, 0});
  // Scaling works about the centred pivot: 200 units reach from -100 to 100, which is pixels
  // 26..45 across and 54..73 up.
  o.setLocalScale({2, 2, 1});
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 26, 54, kRed));
  EXPECT_TRUE(isColour(img, 45, 73, kRed));
  // The pixels just left and right of the scaled square, at mid height.
  EXPECT_TRUE(isColour(img, 25, 64, kBlack));
  EXPECT_TRUE(isColour(img, 46, 64, kBlack));
}

TEST_F(SceneDrawTest, NegativeScaleMirrorsTheSprite) {
  auto t = std::make_shared<Texture>(200, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) t->setPixel(x, y, x < 100 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
  t->apply();
  // The picture covers pixels 26..45 with the seam between the colours at 36. The probes at 31 and
  // 41 sit in the middle of each half, well away from any blending at the seam.
  SceneObject& o = picture("pair", sprite(t), {0, 0, 0});
  DecodedImage plain = frame();
  EXPECT_TRUE(isColour(plain, 31, 64, kRed));
  EXPECT_TRUE(isColour(plain, 41, 64, kBlue));
  // The pivot is the centre, so mirroring swaps the halves without moving the picture, and the
  // same two pixels can be probed again.
  o.setLocalScale({-1, 1, 1});
  DecodedImage mirrored = frame();
  EXPECT_TRUE(isColour(mirrored, 31, 64, kBlue));
  EXPECT_TRUE(isColour(mirrored, 41, 64, kRed));
}

TEST_F(SceneDrawTest, TurnAboutZFollowsTheRotation) {
  auto t = std::make_shared<Texture>(200, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) t->setPixel(x, y, x < 100 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
  t->apply();
  SceneObject& o = picture("pair", sprite(t), {0, 0, 0});
  // The angle is in degrees. The 200 x 100 picture now stands upright, over pixels 31..40 across
  // and 54..73 up.
  o.rotate(90);
  DecodedImage img = frame();
  // A quarter turn counter-clockwise: the red half below, the blue half above.
  EXPECT_TRUE(isColour(img, 36, 58, kRed));
  EXPECT_TRUE(isColour(img, 36, 70, kBlue));
  // This pixel lay in the red half before the turn, so black here shows that the outline turned
  // along with the colours.
  EXPECT_TRUE(isColour(img, 28, 64, kBlack));
}

// One arrangement of two overlapping pictures; `top` is the colour expected where they overlap.
struct DepthCase {
  const char* name;
  float firstZ, secondZ;  // the red one is created first, the blue one second
  Rgba top;
};

// SceneDrawTest is already a test fixture, so the parameter is mixed in through WithParamInterface
// instead of deriving from TestWithParam.
class DepthTest : public SceneDrawTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthTest, SmallerZDrawsOverLargerAndTiesGoByCreation) {
  picture("red", sprite(solid(100, 100, {1, 0, 0, 1})), {0, 0, GetParam().firstZ});
  picture("blue", sprite(solid(100, 100, {0, 0, 1, 1})), {50, 0, GetParam().secondZ});
  DecodedImage img = frame();
  // Overlap at field x 0..50 (screen 36..40); only red at x -50..0, only blue at 50..100.
  EXPECT_TRUE(isColour(img, 38, 64, GetParam().top));
  // Outside the overlap both pictures must still show, which proves that the covered one was drawn
  // too and not dropped.
  EXPECT_TRUE(isColour(img, 32, 64, kRed));
  EXPECT_TRUE(isColour(img, 44, 64, kBlue));
}

// "nearer_created_first" is the case that drawing by creation order alone would get wrong: red at
// -1 must cover the later blue at 0. "far_behind" shows that only the order of the z values
// counts, as 5 still covers 10.
INSTANTIATE_TEST_SUITE_P(Depth, DepthTest,
                         ::testing::Values(DepthCase{"nearer_created_later", 0, -1, kBlue},
                                           DepthCase{"nearer_created_first", -1, 0, kRed},
                                           DepthCase{"tie_later_on_top", 0, 0, kBlue},
                                           DepthCase{"far_behind", 5, 10, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

// If only the local z counted, the child's 0 would put it behind the blue picture at -0.5 and the
// overlap would be blue.
TEST_F(SceneDrawTest, DepthIsTheWorldZThroughParents) {
  SceneObject& parent = game.world().createObject("field");
  parent.setLocalPosition({0, 0, -1});
  SceneObject& child = picture("red_child", sprite(solid(100, 100, {1, 0, 0, 1})), {0, 0, 0});
  picture("blue", sprite(solid(100, 100, {0, 0, 1, 1})), {0, 0, -0.5f});
  // The expected red also relies on setParent keeping the local position; keeping the world
  // position instead would leave the child at z 0, behind the blue one.
  child.setParent(&parent);  // world z -1: nearer than the blue one at -0.5
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 36, 64, kRed));
}

TEST_F(SceneDrawTest, HiddenDisplaysAreNotDrawn) {
  // The object stays active here and only its renderer is switched off.
  picture("off", sprite(solid(100, 100, {1, 0, 0, 1})), {0, 0, 0})
      .getComponent<SpriteRenderer>()
      ->setEnabled(false);
  // Here the renderer stays enabled and the object is inactive.
  picture("inactive", sprite(solid(100, 100, {1, 0, 0, 1})), {200, 0, 0}).setActive(false);
  SceneObject& parent = game.world().createObject("hidden_parent");
  parent.setActive(false);
  // This object is itself active and is hidden only through its parent, which stands at the origin
  // and so does not move it.
  picture("under_inactive", sprite(solid(100, 100, {1, 0, 0, 1})), {-200, 0, 0}).setParent(&parent);
  // A renderer that was never given a sprite has to be passed over without trouble.
  game.world().createObject("no_sprite").addComponent<SpriteRenderer>();
  DecodedImage img = frame();
  // The centres of the pictures at field x -200, 0 and 200.
  for (int x : {16, 36, 56}) EXPECT_TRUE(isColour(img, x, 64, kBlack));
}

// The reveal: a mask whose left half is opaque over a white picture marked to show inside it.
class SceneMaskTest : public SceneDrawTest {
 protected:
  // The mask covers pixels 26..45 both ways, opaque over 26..35. Its colour is white throughout
  // and its alpha is either 1 or 0, so a cutoff strictly between them gives the same shape.
  SceneObject& addMask(float cutoff) {
    auto t = std::make_shared<Texture>(200, 200);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) t->setPixel(x, y, {1, 1, 1, x < 100 ? 1.0f : 0.0f});
    t->apply();
    SceneObject& o = game.world().createObject("BG_MASK");
    auto& mask = o.addComponent<SpriteMask>();
    mask.setSprite(sprite(t));
    mask.setAlphaCutoff(cutoff);
    return o;
  }
  // The picture is opaque white and matches the unscaled mask in size and place, so black within
  // its area can only come from the masking.
  SceneObject& addHidden() {
    SceneObject& o = picture("BG_CONTENT", sprite(solid(200, 200, {1, 1, 1, 1})), {0, 0, 0});
    o.getComponent<SpriteRenderer>()->setMaskInteraction(MaskInteraction::VisibleInsideMask);
    return o;
  }
};

TEST_F(SceneMaskTest, MaskedPictureShowsOnlyUnderOpaqueMaskPixels) {
  addMask(0.5f);
  addHidden();
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 28, 64, kWhite));
  // Still inside both pictures, but under the transparent half of the mask.
  EXPECT_TRUE(isColour(img, 44, 64, kBlack));
  EXPECT_TRUE(isColour(img, 36, 80, kBlack)) << "outside the mask's picture nothing shows";
}

TEST_F(SceneMaskTest, TheMaskItselfIsNotDrawn) {
  addMask(0.5f);
  DecodedImage img = frame();
  // The mask's own texture is opaque white at this pixel, so it would show if it were drawn like a
  // picture.
  EXPECT_TRUE(isColour(img, 28, 64, kBlack));
}

// With no active mask to be inside of, the picture is hidden whole rather than drawn unmasked.
TEST_F(SceneMaskTest, WithoutAnActiveMaskAMaskedPictureShowsNothing) {
  addMask(0.5f).setActive(false);
  addHidden();
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 28, 64, kBlack));
  EXPECT_TRUE(isColour(img, 44, 64, kBlack));
}

TEST_F(SceneMaskTest, ScaledMaskCoversMore) {
  SceneObject& mask = addMask(0.5f);
  mask.setLocalScale({2, 2, 1});  // the opaque half now spans field x -200..0
  mask.setLocalPosition({100, 0, 0});  // and is moved to -100..100
  addHidden();
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 28, 64, kWhite));
  // Both steps are needed for two white probes: the scale alone leaves field x 0..100 uncovered,
  // so this pixel stays black, and the move alone leaves -100..0 uncovered, so pixel 28 does.
  EXPECT_TRUE(isColour(img, 44, 64, kWhite));
}

TEST_F(SceneMaskTest, StampedMaskRevealsOnTheNextFrame) {
  SceneObject& maskObject = addMask(0.5f);
  addHidden();
  // The mask has to be drawn once with its old pixels; otherwise the test would not show that a
  // texture already in use is refreshed.
  frame();
  // This is the texture object the mask already uses. It is changed in place, and the sprite is
  // not set again.
  auto tex = maskObject.getComponent<SpriteMask>()->sprite()->texture;
  for (int y = 0; y < 200; ++y)
    for (int x = 100; x < 200; ++x) tex->setPixel(x, y, {1, 1, 1, 1});
  tex->apply();
  DecodedImage img = frame();
  // Under the half that was transparent until the stamp.
  EXPECT_TRUE(isColour(img, 44, 64, kWhite));
}

TEST_F(SceneMaskTest, MaskedRenderersReferenceTheFirstActiveMask) {
  addMask(0.5f).setActive(false);
  addMask(0.25f);
  addMask(0.75f);
  addHidden();
  picture("plain", sprite(solid(10, 10, {1, 1, 1, 1})), {0, 0, 0});
  DrawList list;
  // Builds the list of things to draw without drawing it, so the mask index of each item can be
  // checked directly.
  buildDrawList(game.world(), 72, 128, list, game.engine().config().referenceSize);
  // The inactive mask is left out of the list, so index 0 is the mask with cutoff 0.25 although it
  // was created second.
  ASSERT_EQ(list.masks.size(), 2u);
  EXPECT_FLOAT_EQ(list.masks[0].cutoff, 0.25f);
  ASSERT_EQ(list.items.size(), 2u);
  // The items share z 0 and so stand in creation order: the masked picture first, then the plain
  // one, whose -1 means no mask. std::get throws if an item is not a quad.
  EXPECT_EQ(std::get<DrawQuad>(list.items[0]).mask, 0);
  EXPECT_EQ(std::get<DrawQuad>(list.items[1]).mask, -1);
}

// The world's draw offset shifts the field, its masks included, and leaves the canvas where it is:
// a shake of the picture under a still HUD.
TEST_F(SceneMaskTest, TheFieldDrawOffsetShiftsTheFieldAndNotTheCanvas) {
  addMask(0.5f);
  addHidden();
  SceneObject& canvas = game.world().createObject("Canvas");
  canvas.addComponent<Canvas>(Vec2{720, 1280});
  SceneObject& panel = game.world().createObject("panel");
  panel.setParent(&canvas);
  panel.addComponent<RectTransform>().size = {200, 200};
  panel.addComponent<Image>().setSprite(sprite(solid(4, 4, {0, 0, 1, 1})));
  // Returns a list of its own on each call, so the one built before the shift stays unchanged for
  // the comparison.
  auto build = [this] {
    DrawList list;
    buildDrawList(game.world(), 72, 128, list, game.engine().config().referenceSize);
    return list;
  };
  const DrawList still = build();
  game.world().setFieldDrawOffset({50, -20});
  const DrawList shaken = build();
  ASSERT_EQ(still.items.size(), shaken.items.size());
  ASSERT_EQ(still.masks.size(), 1u);
  // 720 units are 72 pixels: 50 units right is 5 pixels, 20 down is 2.
  EXPECT_FLOAT_EQ(shaken.masks[0].toScreen.tx - still.masks[0].toScreen.tx, 5.0f);
  EXPECT_FLOAT_EQ(shaken.masks[0].toScreen.ty - still.masks[0].toScreen.ty, -2.0f);
  // The field's items come first and the canvas's last, so the front item is the masked picture
  // and the back one is the panel.
  const auto& fieldBefore = std::get<DrawQuad>(still.items[0]);
  const auto& fieldAfter = std::get<DrawQuad>(shaken.items[0]);
  EXPECT_FLOAT_EQ(fieldAfter.toScreen.tx - fieldBefore.toScreen.tx, 5.0f);
  EXPECT_FLOAT_EQ(fieldAfter.toScreen.ty - fieldBefore.toScreen.ty, -2.0f);
  const auto& canvasBefore = std::get<DrawQuad>(still.items.back());
  const auto& canvasAfter = std::get<DrawQuad>(shaken.items.back());
  EXPECT_FLOAT_EQ(canvasAfter.toScreen.tx, canvasBefore.toScreen.tx);
  EXPECT_FLOAT_EQ(canvasAfter.toScreen.ty, canvasBefore.toScreen.ty);
  game.world().setFieldDrawOffset({});
}

// The canvas: a screen-sized tree of rectangles in canvas units (720 x 1280).
class CanvasDrawTest : public SceneDrawTest {
 protected:
  // The base fixture, and with it the game, is built before this initialiser runs, so the world is
  // there to create the canvas in.
  CanvasDrawTest() : canvas(game.world().createObject("Canvas")) {
    canvas.addComponent<Canvas>(Vec2{720, 1280});
  }
  // Without a parent given, the element hangs directly on the canvas. Its position is that of its
  // centre measured from the centre of its parent, so {0, 0} is the middle of the screen.
  SceneObject& element(const std::string& name, Vec2 position, Vec2 size,
                       SceneObject* parent = nullptr) {
    SceneObject& o = game.world().createObject(name);
    o.setParent(parent ? parent : &canvas);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchoredPosition = position;
    rt.size = size;
    return o;
  }
  SceneObject& canvas;
};

TEST_F(CanvasDrawTest, ImagesDrawOverTheFieldInHierarchyOrder) {
  // Even a z well in front of the other field pictures used here must not lift a field picture
  // over the canvas.
  picture("field_red", sprite(solid(400, 400, {1, 0, 0, 1})), {0, 0, -5});
  SceneObject& panel = element("panel", {0, 0}, {200, 200});
  // The image is stretched to its rectangle: the 4 x 4 texture fills 200 x 200 units, pixels
  // 26..45. The inner one fills 31..40 and the field picture 16..55, so each probe below falls in
  // a different layer.
  panel.addComponent<Image>().setSprite(sprite(solid(4, 4, {0, 0, 1, 1})));
  SceneObject& inner = element("inner", {0, 0}, {100, 100}, &panel);
  inner.addComponent<Image>().setSprite(sprite(solid(4, 4, {1, 1, 1, 1})));
  DecodedImage img = frame();
  EXPECT_TRUE(isColour(img, 36, 64, kWhite)) << "the child draws over its parent";
  EXPECT_TRUE(isColour(img, 28, 64, kBlue)) << "the canvas draws over the field";
  EXPECT_TRUE(isColour(img, 20, 64, kRed));
}

TEST_F(CanvasDrawTest, UnclickableButtonIsVisiblyDimmed) {
  SceneObject& on = element("BUTTON_ON", {-150, 0}, {200, 200});
  on.addComponent<Image>().setSprite(sprite(solid(4, 4, {1, 1, 1, 1})));
  on.addComponent<Button>();
  SceneObject& off = element("BUTTON_OFF", {150, 0}, {200, 200});
  off.addComponent<Image>().setSprite(sprite(solid(4, 4, {1, 1, 1, 1})));
  off.addComponent<Button>().interactable = false;
  DecodedImage img = frame();
  // The centres of the two buttons: 150 units to either side is 15 pixels from 36.
  Rgba bright = at(img, 21, 64), dim = at(img, 51, 64);
  EXPECT_EQ(bright.r, 255);
  // The bounds are wide on purpose of the check: the button must be clearly darker yet visible,
  // and the exact degree of dimming is left free.
  EXPECT_LT(dim.r, 160);
  EXPECT_GT(dim.r, 60) << "dimmed, still visible";
}

TEST_F(CanvasDrawTest, SliderFillsInProportionToItsValue) {
  SceneObject& bar = element("STAGE_PROGRESS", {0, 0}, {600, 100});
  auto& slider = bar.addComponent<Slider>();
  slider.background = {0, 0, 1, 1};
  slider.fill = {1, 0, 0, 1};
  slider.setValue(0.25f);
  DecodedImage img = frame();
  // 600 units = 60 pixels from x 6; a quarter filled: 6..20 red, the rest blue.
  EXPECT_TRUE(isColour(img, 8, 64, kRed));
  // The probes at 19 and 23 stand on either side of the fill's edge, which lies between pixels 20
  // and 21, with a little room for rounding.
  EXPECT_TRUE(isColour(img, 19, 64, kRed));
  EXPECT_TRUE(isColour(img, 23, 64, kBlue));
  EXPECT_TRUE(isColour(img, 64, 64, kBlue));
  slider.setValue(1.0f);
  // Near the right end, where the same pixel was blue at a quarter.
  EXPECT_TRUE(isColour(frame(), 64, 64, kRed));
}

TEST_F(CanvasDrawTest, LabelIsKeyedByItsObjectAndSizedByTheCanvasScale) {
  SceneObject& label = element("UI_STATUS", {0, 0}, {400, 200});
  auto& text = label.addComponent<Text>();
  text.setText("HP 3/3\nLV 0");
  text.fontSize = 60;
  text.align = 0;
  DrawList list;
  buildDrawList(game.world(), 72, 128, list, game.engine().config().referenceSize);
  ASSERT_EQ(list.items.size(), 1u);
  const auto& d = std::get<DrawText>(list.items[0]);
  // The key is the object's id and not its text, so it stays the same when the text changes.
  EXPECT_EQ(d.key, label.id());
  EXPECT_EQ(d.text, "HP 3/3\nLV 0");
  // The canvas scale is 72 / 720 = 0.1, so font size 60 becomes 6 pixels. The 400 unit rectangle
  // becomes 40 pixels wide and, centred on 36, begins at x 16.
  EXPECT_FLOAT_EQ(d.pixelSize, 6.0f);
  EXPECT_EQ(d.align, TextAlign::Left);
  EXPECT_FLOAT_EQ(d.rect.x, 16.0f);
  EXPECT_FLOAT_EQ(d.rect.w, 40.0f);
}

TEST_F(CanvasDrawTest, LabelPixelsChangeWithItsText) {
  SceneObject& label = element("UI_SCORE", {0, 0}, {720, 400});
  auto& text = label.addComponent<Text>();
  text.fontSize = 200;
  text.setText("1");
  DecodedImage one = frame();
  text.setText("8");
  DecodedImage eight = frame();
  int lit1 = 0, lit8 = 0;
  // Four bytes make a pixel, so the step of 4 reads the red channel alone and counts pixels more
  // than half lit. Both images come from the same screen, so one index serves both.
  for (size_t i = 0; i < one.rgba.size(); i += 4) {
    lit1 += one.rgba[i] > 128;
    lit8 += eight.rgba[i] > 128;
  }
  // Comparing amounts of ink avoids relying on exact glyph shapes. This first check makes sure
  // that the text was drawn at all.
  EXPECT_GT(lit1, 0);
  EXPECT_GT(lit8, lit1) << "an eight has more ink than a one";
}

TEST_F(CanvasDrawTest, InactiveBranchesAreSkipped) {
  SceneObject& panel = element("panel", {0, 0}, {200, 200});
  panel.addComponent<Image>().setSprite(sprite(solid(4, 4, {1, 1, 1, 1})));
  SceneObject& inner = element("inner", {0, 0}, {100, 100}, &panel);
  inner.addComponent<Image>().setSprite(sprite(solid(4, 4, {1, 0, 0, 1})));
  // Only the panel is switched off; the inner element stays active itself and must vanish along
  // with its parent.
  panel.setActive(false);
  DrawList list;
  buildDrawList(game.world(), 72, 128, list, game.engine().config().referenceSize);
  EXPECT_TRUE(list.items.empty());
}

}  // namespace
}  // namespace rr
