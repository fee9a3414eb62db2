// The script's pointer over a further source that holds the pointer (the built-in player, or a
// window's mouse): the script's press and release both reach the game, so a scripted click acts.
#include <gtest/gtest.h>

#include "platform/backends/headless/headless.h"

namespace rr {
namespace {

TEST(ScriptedPointerTakeover, ClickIsPressedAndReleasedOverAHeldInnerPointer) {
  auto script = ScriptedInput::parse("3 click BUTTON\n", "script.txt");
  const Vec2 button{100, 100}, inner{5, 5};
  ScriptedInput input(std::move(script.events), [&](const std::string&) -> std::optional<Vec2> {
    return button;
  });
  auto other = std::make_unique<ProgrammableInput>();
  other->next.mouseHeld = true;
  other->next.mousePosition = inner;
  input.setInner(std::move(other));

  struct Expect {
    bool held;
    Vec2 at;
  };
  const Expect frames[] = {{true, inner},  {true, inner},
                           {false, {}},      // lifted the frame before the click
                           {true, button},   // the click's press
                           {false, button},  // its release
                           {true, inner},  {true, inner}};
  for (int f = 0; f < static_cast<int>(std::size(frames)); ++f) {
    RawInput raw;
    input.poll(f, raw);
    EXPECT_EQ(raw.mouseHeld, frames[f].held) << "frame " << f;
    if (frames[f].held) {
      EXPECT_EQ(raw.mousePosition, frames[f].at) << "frame " << f;
    }
  }
}

// What the window reports besides the pointer reaches the game through a script that has nothing
// to say that frame: the back key, a closed window, a hidden one.
struct NoticeCase {
  const char* name;
  bool RawInput::*field;
};

class ScriptedWindowNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(ScriptedWindowNotice, PassesThroughFromTheWindow) {
  ScriptedInput input({}, [](const std::string&) -> std::optional<Vec2> { return std::nullopt; });
  auto window = std::make_unique<ProgrammableInput>();
  ProgrammableInput& source = *window;
  input.setInner(std::move(window));
  RawInput raw;
  input.poll(0, raw);
  EXPECT_FALSE(raw.*GetParam().field);
  source.next.*GetParam().field = true;
  input.poll(1, raw);
  EXPECT_TRUE(raw.*GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(ScriptedPointerTakeover, ScriptedWindowNotice,
                         ::testing::Values(NoticeCase{"Back", &RawInput::backPressed},
                                           NoticeCase{"Quit", &RawInput::quit},
                                           NoticeCase{"Hidden", &RawInput::hidden}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
