// The input model: which pointer is the primary one, when it counts as pressed, and what the
// game sees of touches, the back key, quitting and the gamepad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"

namespace rr {
namespace {

struct Frame {
  RawInput raw;
  bool down, held, up;
  Vec2 position;
};
struct PointerCase {
  const char* name;
  std::vector<Frame> frames;
};

RawInput touches(std::vector<Touch> t) {
  RawInput r;
  r.touches = std::move(t);
  return r;
}
RawInput mouse(bool held, Vec2 at, std::vector<Touch> t = {}) {
  RawInput r;
  r.mouseHeld = held;
  r.mousePosition = at;
  r.touches = std::move(t);
  return r;
}

class PrimaryPointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PrimaryPointer, FollowsFrames) {
  Input input;
  int i = 0;
  for (const Frame& f : GetParam().frames) {
    SCOPED_TRACE("frame " + std::to_string(i++));
    input.update(f.raw);
    EXPECT_EQ(input.pointerDown(), f.down);
    EXPECT_EQ(input.pointerHeld(), f.held);
    EXPECT_EQ(input.pointerUp(), f.up);
    EXPECT_EQ(input.pointerPosition(), f.position);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Input, PrimaryPointer,
    ::testing::Values(
        // One finger down, moved, lifted: exactly one press, the position kept after the lift.
        PointerCase{"TouchIsOnePress",
                    {{touches({{7, {10, 20}}}), true, true, false, {10, 20}},
                     {touches({{7, {15, 25}}}), false, true, false, {15, 25}},
                     {touches({}), false, false, true, {15, 25}},
                     {touches({}), false, false, false, {15, 25}}}},
        // The mouse button wins over a touch while it is held.
        PointerCase{"MousePreferredWhileHeld",
                    {{mouse(true, {5, 5}, {{1, {100, 100}}}), true, true, false, {5, 5}},
                     {mouse(true, {6, 5}, {{1, {100, 100}}}), false, true, false, {6, 5}}}},
        // A hovering mouse is no pointer: its position is not taken.
        PointerCase{"HoverIgnored",
                    {{mouse(false, {40, 40}), false, false, false, {0, 0}},
                     {mouse(true, {50, 60}), true, true, false, {50, 60}},
                     {mouse(false, {90, 90}), false, false, true, {50, 60}}}},
        // Another pointer taking over is a new press, so a drag never jumps between fingers.
        PointerCase{"HandOverIsNewPress",
                    {{touches({{1, {10, 10}}, {2, {300, 300}}}), true, true, false, {10, 10}},
                     {touches({{2, {300, 300}}}), true, true, false, {300, 300}},
                     {touches({{2, {310, 300}}}), false, true, false, {310, 300}},
                     {mouse(true, {0, 0}, {{2, {310, 300}}}), true, true, false, {0, 0}},
                     {mouse(false, {0, 0}, {{2, {320, 300}}}), true, true, false, {320, 300}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputModel, TouchesBackKeyAndQuit) {
  Input input;
  RawInput raw = touches({{3, {1, 2}}, {4, {3, 4}}});
  raw.backPressed = true;
  input.update(raw);
  ASSERT_EQ(input.touches().size(), 2u);
  EXPECT_EQ(input.touches()[1].id, 4);
  EXPECT_EQ(input.touches()[1].position, (Vec2{3, 4}));
  EXPECT_TRUE(input.backKeyDown());
  EXPECT_FALSE(input.quitRequested());

  raw = {};
  raw.quit = true;
  input.update(raw);
  EXPECT_TRUE(input.touches().empty());
  EXPECT_FALSE(input.backKeyDown());  // only in the frame it went down
  input.update(RawInput{});
  EXPECT_TRUE(input.quitRequested());  // a request to quit is not forgotten
}

TEST(InputModel, GamepadDrivesTheActionsInTheSameUpdate) {
  Input input;
  auto asset = InputActionAsset::fromJson(
      R"({"maps": [{"name": "M", "actions": [{"name": "Fire", "type": "Button"}],
          "bindings": [{"path": "<Gamepad>/buttonSouth", "action": "Fire"}]}]})",
      input.actions());
  InputActionMap& map = asset->findActionMap("M");
  int performed = 0;
  map.findAction("Fire").addPerformed([&](const InputAction::CallbackContext&) { ++performed; });
  map.enable();
  RawInput raw;
  raw.gamepad.south = true;
  input.update(raw);
  EXPECT_TRUE(input.gamepad().south);
  EXPECT_EQ(performed, 1);
}

}  // namespace
}  // namespace rr
