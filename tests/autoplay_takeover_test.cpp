// The built-in player hands the pointer to a person: the person's press and release both reach
// the game as such, so that a click on a button works while the built-in player is on.
#include <gtest/gtest.h>

#include "app/players/sweep_player.h"
#include "platform/backends/headless/headless.h"

namespace rr {
namespace {

TEST(AutoplayTakeover, PersonsPressAndReleaseAreSeen) {
  auto person = std::make_unique<ProgrammableInput>();
  ProgrammableInput* hand = person.get();
  auto autoplay = makeAutoplay(std::move(person), 720, 1280, 1);
  const Vec2 button{100, 1200};
  RawInput raw;
  int frame = 0;
  for (; frame < 60; ++frame) autoplay->poll(frame, raw);
  ASSERT_TRUE(raw.mouseHeld) << "the built-in player holds the pointer by now";

  // The person presses for three frames and lets go; then the built-in player comes back.
  struct Expect {
    bool personHolds;
    bool held;
  };
  const Expect frames[] = {{true, false},  // the built-in finger is lifted first
                           {true, true},   // the person's press
                           {true, true},   {false, false},  // the person's release
                           {false, true}};  // the built-in player puts its finger down again
  for (const Expect& e : frames) {
    hand->next.mouseHeld = e.personHolds;
    hand->next.mousePosition = button;
    autoplay->poll(frame, raw);
    EXPECT_EQ(raw.mouseHeld, e.held) << "frame " << frame;
    if (e.personHolds && e.held) {
      EXPECT_EQ(raw.mousePosition, button) << "frame " << frame;
    }
    ++frame;
  }
}

}  // namespace
}  // namespace rr
