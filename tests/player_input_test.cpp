// The gamepad as the cockroach sees it (the stick vector kept from the press, the toggle button,
// the two attack buttons) and the touch-area queries of the canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/player_rig.h"

namespace rr {
namespace {

using test::PlayerRig;

constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- the stick ----

struct StickStep {
  Vec2 stick;     // the stick this frame
  Vec2 kept;      // LEFT_STICK after the frame
  float x;        // the cockroach's x after the frame
};

TEST(PlayerGamepad, TheStickKeepsTheVectorReadWhenItCrossedThePressThreshold) {
  PlayerRig rig;
  rig.startPlay();
  // 1/40 s a frame: a kept x of 0.6 moves 0.6 x 0.025 x 250 = 3.75 units a tick.
  const StickStep steps[] = {
      {{0.3f, 0}, {0, 0}, 0},            // below the press threshold
      {{0.6f, 0}, {0.6f, 0}, 3.75f},     // pressed: this vector is kept
      {{1, 0}, {0.6f, 0}, 7.5f},         // pushed further: still the kept one
      {{0, 1}, {0.6f, 0}, 11.25f},       // turned, never let go: still right
      {{0.4f, 0}, {0.6f, 0}, 15.0f},     // between the thresholds: held
      {{0.3f, 0}, {0, 0}, 15.0f},        // below the release threshold: let go
      {{-0.8f, 0}, {-0.8f, 0}, 10.0f},   // pressed again the other way (5 = the cap)
      {{0, 0}, {0, 0}, 10.0f},
  };
  int frame = 0;
  for (const StickStep& s : steps) {
    ++frame;
    rig.game.input().gamepad.leftStick = s.stick;
    rig.game.frame();
    EXPECT_FLOAT_EQ(rig.roach->LEFT_STICK.x, s.kept.x) << "frame " << frame;
    EXPECT_FLOAT_EQ(rig.roach->LEFT_STICK.y, s.kept.y) << "frame " << frame;
    EXPECT_NEAR(rig.roach->floatX, s.x, 1e-4) << "frame " << frame;
    EXPECT_EQ(rig.roach->floatY, 0) << "frame " << frame;
  }
}

TEST(PlayerGamepad, TheToggleButtonCancelsAHeldStickAndTheFaceFollows) {
  PlayerRig rig;
  rig.startPlay();
  EXPECT_EQ(rig.joystickFace->sprite(), rig.roach->SPRITE_BUTTON_JOYSTICK_ON);
  rig.game.input().gamepad.leftStick = {1, 0};
  rig.game.input().gamepad.west = true;
  rig.game.frame();
  ASSERT_NEAR(rig.roach->floatX, 5, 1e-4);
  ASSERT_TRUE(rig.roach->BUTTON_WEST);

  // The button's handler runs at the release, before that frame's tick.
  rig.game.click("BUTTON_JOYSTICK");
  EXPECT_FALSE(rig.roach->playerControls->GamePlay().enabled());
  EXPECT_EQ(rig.roach->LEFT_STICK.x, 0);
  EXPECT_EQ(rig.roach->LEFT_STICK.y, 0);
  EXPECT_FALSE(rig.roach->BUTTON_WEST);
  EXPECT_EQ(rig.joystickFace->sprite(), rig.roach->SPRITE_BUTTON_JOYSTICK_OFF);
  auto* events = rig.canvas->object().getComponent<EventSystem>();
  EXPECT_EQ(events->currentSelected(), nullptr) << "the button does not stay selected";
  // The press frame moved it once more; the release frame, with the map off, did not.
  EXPECT_NEAR(rig.roach->floatX, 10, 1e-4);

  rig.game.frame(5);
  EXPECT_NEAR(rig.roach->floatX, 10, 1e-4) << "the gamepad has no effect while off";
  EXPECT_FALSE(rig.roach->BUTTON_WEST);

  // On again with the stick still held: it performs at the next input step.
  rig.game.click("BUTTON_JOYSTICK");
  EXPECT_TRUE(rig.roach->playerControls->GamePlay().enabled());
  EXPECT_EQ(rig.joystickFace->sprite(), rig.roach->SPRITE_BUTTON_JOYSTICK_ON);
  rig.game.frame();
  EXPECT_EQ(rig.roach->LEFT_STICK.x, 1);
  EXPECT_TRUE(rig.roach->BUTTON_WEST);
  EXPECT_NEAR(rig.roach->floatX, 15, 1e-4);
}

TEST(PlayerGamepad, DisablingTheCockroachSwitchesTheMapOffAndEnablingItOn) {
  PlayerRig rig;
  rig.startPlay();
  rig.game.input().gamepad.leftStick = {1, 0};
  rig.game.frame();
  ASSERT_EQ(rig.roach->LEFT_STICK.x, 1);
  rig.roach->OnButtonJoystickPressed();  // off
  rig.roachObject->setActive(false);
  rig.roachObject->setActive(true);
  EXPECT_TRUE(rig.roach->playerControls->GamePlay().enabled()) << "the toggle is not kept";
  rig.game.frame();
  EXPECT_EQ(rig.roach->LEFT_STICK.x, 1);
}

// ---- the two attack buttons share one counter ----

struct Held {
  int from, to;  // ticks, counted from 1, both included
  bool has(int tick) const { return tick >= from && tick <= to; }
};

struct AttackCase {
  const char* name;
  Held west;
  Held south;
  int ticks;
  std::vector<int> fireTicks;
};

class PlayerAttackButtons : public ::testing::TestWithParam<AttackCase> {};

TEST_P(PlayerAttackButtons, FireAtTheRateOfOne) {
  const AttackCase& c = GetParam();
  PlayerRig rig;
  rig.roach->BULLET_TIME = 10;
  rig.roach->SCREEN_H = 1000000;  // the bullets stay on the field to be counted
  rig.startPlay();
  std::vector<int> fired;
  size_t seen = 0;
  for (int tick = 1; tick <= c.ticks; ++tick) {
    rig.game.input().gamepad.west = c.west.has(tick);
    rig.game.input().gamepad.south = c.south.has(tick);
    rig.game.frame();
    size_t now = rig.game.world().findWithTag("Bullet_Player").size();
    for (; seen < now; ++seen) fired.push_back(tick);
  }
  EXPECT_EQ(fired, c.fireTicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerAttackButtons,
    ::testing::Values(AttackCase{"Together", {1, 30}, {1, 30}, 30, {10, 20, 30}},
                      AttackCase{"Overlapping", {1, 12}, {8, 25}, 25, {10, 20}},
                      AttackCase{"OneAfterTheOther", {1, 5}, {6, 10}, 15, {10}},
                      AttackCase{"WithAGap", {1, 5}, {9, 13}, 13, {13}},
                      AttackCase{"NeitherHeld", {0, 0}, {0, 0}, 20, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the touch-area queries ----

// The touch area is 640 x 640 at the centre of a 720 x 1280 screen: pixels 40..680 by 320..960,
// its local origin at (360, 640).
struct AreaCase {
  const char* name;
  std::vector<Touch> touches;
  bool mouseHeld;
  Vec2 mouse;
  bool pressed;
  Vec2 at;     // screen pixels
  Vec2 local;  // the touch area's local coordinates
};

class TouchAreaQueries : public ::testing::TestWithParam<AreaCase> {};

TEST_P(TouchAreaQueries, FirstTouchOverTheAreaThenTheHeldMouse) {
  const AreaCase& c = GetParam();
  PlayerRig rig;
  rig.game.frame();  // the canvas script fetches its ray caster
  rig.game.input().touches = c.touches;
  rig.game.input().mouseHeld = c.mouseHeld;
  rig.game.input().mousePosition = c.mouse;
  rig.game.frame();

  TouchCanvasScript& t = *rig.touch;
  EXPECT_EQ(t.IsTouchAreaPressed(), c.pressed);
  Vec2 at = t.TouchAreaXYPressed();
  Vec2 local = t.UpdateTouchAreaPressed();
  if (!c.pressed) {
    EXPECT_EQ(at.x, -kInf);
    EXPECT_EQ(at.y, -kInf);
    EXPECT_EQ(local.x, -kInf);
    EXPECT_EQ(local.y, -kInf);
    return;
  }
  EXPECT_FLOAT_EQ(at.x, c.at.x);
  EXPECT_FLOAT_EQ(at.y, c.at.y);
  EXPECT_FLOAT_EQ(local.x, c.local.x);
  EXPECT_FLOAT_EQ(local.y, c.local.y);
  EXPECT_FLOAT_EQ(t.pointerEventData.position.x, c.at.x) << "the record of the last hit test";
}

const Vec2 kNone{-kInf, -kInf};

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchAreaQueries,
    ::testing::Values(
        AreaCase{"NothingPressed", {}, false, {360, 640}, false, kNone, kNone},
        AreaCase{"OneTouchInside", {{1, {500, 700}}}, false, {}, true, {500, 700}, {140, 60}},
        AreaCase{"SecondOfTwoTouchesInside",
                 {{1, {20, 100}}, {2, {200, 400}}}, false, {}, true, {200, 400}, {-160, -240}},
        AreaCase{"FirstOfTwoTouchesInside",
                 {{1, {100, 900}}, {2, {600, 400}}}, false, {}, true, {100, 900}, {-260, 260}},
        AreaCase{"TwoTouchesOutside",
                 {{1, {20, 100}}, {2, {700, 1200}}}, false, {}, false, kNone, kNone},
        AreaCase{"MouseHeldInside", {}, true, {360, 640}, true, {360, 640}, {0, 0}},
        AreaCase{"MouseOverTheAreaNotHeld", {}, false, {360, 640}, false, kNone, kNone},
        AreaCase{"MouseHeldOutside", {}, true, {10, 10}, false, kNone, kNone},
        AreaCase{"TouchOutsideMouseInside",
                 {{1, {20, 100}}}, true, {650, 950}, true, {650, 950}, {290, 310}},
        AreaCase{"TouchInsideBeforeTheMouse",
                 {{1, {100, 900}}}, true, {650, 950}, true, {100, 900}, {-260, 260}},
        AreaCase{"CornerIsInside", {{1, {40, 320}}}, false, {}, true, {40, 320}, {-320, -320}},
        AreaCase{"JustLeftOfTheArea", {{1, {39.5f, 640}}}, false, {}, false, kNone, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TouchAreaQueries, AnElementOverTheAreaDoesNotHideIt) {
  PlayerRig rig;
  SceneObject& cover = rig.game.world().createObject("COVER");
  cover.setParent(&rig.canvas->object());
  cover.addComponent<RectTransform>().size = {200, 200};
  cover.addComponent<Image>();
  rig.game.frame();
  rig.game.input().touches = {{1, {360, 640}}};
  rig.game.frame();
  EXPECT_TRUE(rig.touch->IsTouchAreaPressed());
  Vec2 local = rig.touch->UpdateTouchAreaPressed();
  EXPECT_FLOAT_EQ(local.x, 0);
  EXPECT_FLOAT_EQ(local.y, 0);
}

TEST(TouchAreaQueries, AFailedConversionEndsTheSearch) {
  // A second area named "TOUCH_AREA" that converts fine lies under the second touch; the first
  // touch hits the first area, squeezed to a line, whose conversion fails.
  PlayerRig rig;
  SceneObject& other = rig.game.world().createObject("TOUCH_AREA");
  other.setParent(&rig.canvas->object());
  auto& rt = other.addComponent<RectTransform>();
  rt.anchor = {0.5f, 0};
  rt.size = {200, 200};
  rt.anchoredPosition = {0, 150};
  other.addComponent<Image>();
  rig.touchArea->object().setLocalScale({0, 1, 1});
  rig.game.frame();
  rig.game.input().touches = {{1, {360, 640}}, {2, {360, 150}}};
  rig.game.frame();
  EXPECT_TRUE(rig.touch->IsTouchAreaPressed());
  Vec2 at = rig.touch->TouchAreaXYPressed();
  EXPECT_FLOAT_EQ(at.x, 360);
  EXPECT_FLOAT_EQ(at.y, 640);
  Vec2 local = rig.touch->UpdateTouchAreaPressed();
  EXPECT_EQ(local.x, -kInf);
  EXPECT_EQ(local.y, -kInf);
}

}  // namespace
}  // namespace rr
