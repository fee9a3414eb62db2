// A recording replays its run: what the recorder writes, read back by the scripted input and the
// virtual clock, gives the same input and the same frame times, frame for frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "platform/backends/headless/headless.h"
#include "platform/backends/headless/input_recorder.h"

namespace rr {
namespace {

// A real clock's varying steps, as the test sets them.
class SteppedClock : public Clock {
 public:
  double step = 1.0 / 40;
  double deltaSeconds() const override { return step; }
  void waitNextFrame(int) override {}
};

// A window's screen, which the player may resize.
class ResizableScreen : public VideoDevice {
 public:
  int width = 450, height = 800;
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }
  bool wantsFrame() const override { return false; }
  void render(const DrawList&) override {}
  std::optional<DecodedImage> readPixels() override { return std::nullopt; }
  void present() override {}
  void requestFrame() override {}
};

struct Frame {
  RawInput raw;          // what the window reports
  double step = 1.0 / 40;
  int width = 450;       // the screen during the frame
  int height = 800;
  RawInput replayed;     // what the replay gives; the reported input where left empty
  bool differs = false;
};

RawInput pointer(bool held, Vec2 at) {
  RawInput r;
  r.mouseHeld = held;
  r.mousePosition = at;
  return r;
}

RawInput with(RawInput r, std::vector<Touch> touches) {
  r.touches = std::move(touches);
  return r;
}

RawInput pad(Vec2 stick, bool west, bool south) {
  RawInput r = pointer(false, {100.25f, 7});
  r.gamepad = {stick, west, south};
  return r;
}

void expectSame(const RawInput& got, const RawInput& want, int frame) {
  SCOPED_TRACE("frame " + std::to_string(frame));
  EXPECT_EQ(got.mouseHeld, want.mouseHeld);
  EXPECT_EQ(got.mousePosition, want.mousePosition);
  ASSERT_EQ(got.touches.size(), want.touches.size());
  for (size_t i = 0; i < got.touches.size(); ++i) {
    EXPECT_EQ(got.touches[i].id, want.touches[i].id);
    EXPECT_EQ(got.touches[i].position, want.touches[i].position);
  }
  EXPECT_EQ(got.backPressed, want.backPressed);
  EXPECT_EQ(got.gamepad.leftStick, want.gamepad.leftStick);
  EXPECT_EQ(got.gamepad.west, want.gamepad.west);
  EXPECT_EQ(got.gamepad.south, want.gamepad.south);
  EXPECT_EQ(got.quit, want.quit);
  EXPECT_EQ(got.hidden, want.hidden);
}

TEST(InputRecording, ReplaysEveryFrameAsRecorded) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RawInput back = pointer(false, {0.1f, 1e-7f});
  back.backPressed = true;
  RawInput quit = back;
  quit.backPressed = false;
  quit.quit = true;
  RawInput hidden = pointer(false, {0.1f, 1e-7f});
  hidden.hidden = true;
  std::vector<Frame> frames = {
      {pointer(false, {}), 1.0 / 40},
      {pointer(false, {0.1f, 1e-7f}), 0.025000008},                       // hover
      {pointer(true, {0.1f, 1e-7f}), 0.026190831},                        // press in place
      {pointer(true, {449.99997f, 799.5f}), 0.026190831},                 // drag, same step
      {pointer(false, {3, 4}), 0.1},                                      // move and lift at once
      {with(pointer(false, {3, 4}), {{0, {1, 2}}, {1, {5, 6}}}), 1.0 / 40},  // back to the period
      {with(pointer(false, {3, 4}), {{0, {1, 2.5f}}, {1, {5, 6}}, {2, {7, 8}}})},
      {with(pointer(false, {3, 4}), {{1, {5, 6}}, {2, {7, 8}}})},         // the first one lifted
      {with(pointer(false, {3, 4}), {{0, {9, 9}}, {1, {5, 6}}, {2, {7, 8}}})},  // a new one in front
      {with(pointer(false, {3, 4}), {})},
      {pad({0.70710677f, -0.70710677f}, true, false), 0.0},
      {pad({0.70710677f, -0.70710677f}, true, true)},
      {pad({0, 0}, false, true)},
      {pad({-1, 1.0000001f}, false, false)},
      {back},
      {pointer(false, {0.1f, 1e-7f})},
      {quit},
      {hidden},
      {hidden},  // hidden again in the next frame: a notice of its own
      {pointer(false, {0.1f, 1e-7f})},
      {pointer(false, {nan, 3}), 1.0 / 40, 450, 800, pointer(false, {0.1f, 1e-7f}), true},
      // The window doubled: positions are written on the screen of the start.
      {pointer(true, {900, 1600}), 1.0 / 40, 900, 1600, pointer(true, {450, 800}), true},
      {with(pointer(true, {90, 160}), {{0, {2, 2}}}), 1.0 / 40, 900, 1600,
       with(pointer(true, {45, 80}), {{0, {1, 1}}}), true},
  };

  SteppedClock clock;
  ResizableScreen screen;
  auto source = std::make_unique<ProgrammableInput>();
  ProgrammableInput* window = source.get();
  auto text = std::make_unique<std::ostringstream>();
  std::ostringstream* written = text.get();
  InputRecorder recorder(std::move(source), clock, screen, 40, std::move(text));
  recorder.writeStart(99, "Stage 1", "fill=0.5,fail=banner:no fill", {{"LIVES", 3}, {"NAME", std::string("a \"b\"\n#\xff")}});
  for (int f = 0; f < static_cast<int>(frames.size()); ++f) {
    clock.step = frames[f].step;
    screen.width = frames[f].width;
    screen.height = frames[f].height;
    window->next = frames[f].raw;
    RawInput passed;
    recorder.poll(f, passed);
    EXPECT_EQ(passed.mousePosition.x == frames[f].raw.mousePosition.x,
              !std::isnan(frames[f].raw.mousePosition.x));  // the game gets the input unchanged
  }
  ASSERT_TRUE(recorder.finish(static_cast<int>(frames.size())));

  InputScript script = parseInputScript(written->str(), "recording");
  EXPECT_EQ(script.seed, 99u);
  EXPECT_EQ(script.size, std::make_pair(450, 800));
  EXPECT_EQ(script.scene, "Stage 1");
  EXPECT_EQ(script.ads, "fill=0.5,fail=banner:no fill");
  using V = SettingsStore::Value;
  const std::vector<std::pair<std::string, V>> settings = {
      {"LIVES", V(3)}, {"NAME", V(std::string("a \"b\"\n#\xff"))}};
  EXPECT_EQ(script.settings, settings);
  EXPECT_EQ(script.end, static_cast<int>(frames.size()));

  VirtualClock replayClock(40, script.steps);
  ScriptedInput replay(std::move(script.events), nullptr);
  for (int f = 0; f < static_cast<int>(frames.size()); ++f) {
    RawInput raw;
    replay.poll(f, raw);
    expectSame(raw, frames[f].differs ? frames[f].replayed : frames[f].raw, f);
    EXPECT_EQ(replayClock.deltaSeconds(), frames[f].step) << "frame " << f;
    replayClock.waitNextFrame(40);
  }
}

}  // namespace
}  // namespace rr
