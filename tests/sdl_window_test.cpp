// The desktop window and its loop: the window's title and modes, fullscreen from the keyboard,
// the frame clock's pacing and its pause, and what a run without a display or without an audio
// device does.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backends/sdl/real_clock.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/window.h"
#include "platform/core/log.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// --- The frame clock, on a counter of microseconds that the test moves ---------------------

// Sleeps overshoot by `oversleepUs`, as SDL_Delay does; every reading of the counter costs a
// little, as spinning does.
struct FakeTime {
  uint64_t now = 1'000'000;
  uint64_t oversleepUs = 0;
  int sleeps = 0;
  RealClock::TimeSource source() {
    return {[this] { return now += 5; }, 1'000'000, [this](uint32_t ms) {
              ++sleeps;
              now += ms * 1000ull + oversleepUs;
            }};
  }
};

class FrameClock : public ::testing::Test {
 protected:
  std::shared_ptr<LoopPause> pause = std::make_shared<LoopPause>();
  FakeTime time;
  std::optional<RealClock> clock;
  void SetUp() override { clock.emplace(pause, 40, time.source()); }
  // One frame of the loop: the game's work, then the wait.
  double frame(uint64_t workUs = 0) {
    time.now += workUs;
    clock->waitNextFrame(40);
    return clock->deltaSeconds();
  }
};

struct PacingCase {
  const char* name;
  uint64_t workUs, oversleepUs;
};

class Pacing : public FrameClock, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(Pacing, HoldsFortyFramesASecond) {
  time.oversleepUs = GetParam().oversleepUs;
  frame();
  uint64_t start = time.now;
  for (int i = 0; i < 400; ++i) {
    double dt = frame(GetParam().workUs);
    if (i > 0) {
      EXPECT_NEAR(dt, 0.025, 0.004) << "frame " << i;
    }
  }
  // The deadlines are absolute: oversleeping in one frame is made up in the next, and 400 frames
  // take ten seconds, not more.
  EXPECT_NEAR(static_cast<double>(time.now - start) / 1e6, 10.0, 0.005);
  EXPECT_GT(time.sleeps, 0);  // it sleeps, rather than spinning a whole core
}

INSTANTIATE_TEST_SUITE_P(
    SdlWindow, Pacing,
    ::testing::Values(PacingCase{"IdleFrames", 0, 0}, PacingCase{"BusyFrames", 15'000, 0},
                      PacingCase{"SleepsOvershootByAMillisecond", 3'000, 1'000},
                      PacingCase{"SleepsOvershootByFourMilliseconds", 3'000, 4'000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameClock, LateFrameIsNotCaughtUpWithARushOfShortFrames) {
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_NEAR(frame(300'000), RealClock::kMaxDelta, 1e-9);  // a stall is cut to the longest step
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(frame(), 0.025, 0.001) << "frame " << i;
}

TEST_F(FrameClock, AfterStandingStillTheNextFramesAreOrdinaryFrames) {
  for (int i = 0; i < 5; ++i) frame();
  // Minimised for a minute: the input's poll stood still and says so.
  time.now += 60'000'000;
  pause->happened = true;
  EXPECT_DOUBLE_EQ(frame(), 1.0 / 40);
  EXPECT_FALSE(pause->happened);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(frame(), 0.025, 0.001) << "frame " << i;
}

// --- The same clock on a page, which calls on the browser's animation frames -------------------

// The page calls every `callUs` (a 60 Hz display gives about 16.7 ms); a call whose frame is due
// runs it, `workUs` long, and ends it with waitNextFrame, which must never sleep.
class PageClock : public ::testing::Test {
 protected:
  std::shared_ptr<LoopPause> pause = std::make_shared<LoopPause>();
  FakeTime time;
  std::optional<RealClock> clock;
  std::vector<uint64_t> starts;  // when each frame ran
  std::vector<double> deltas;
  void SetUp() override {
    clock.emplace(pause, 40, time.source(), RealClock::Pacing::Poll);
  }
  // `pollSawPause`: the input's poll of this frame saw the window hidden and back again.
  bool call(uint64_t workUs, bool pollSawPause = false) {
    if (!clock->frameDue()) return false;
    starts.push_back(time.now);
    deltas.push_back(clock->deltaSeconds());
    time.now += workUs;
    if (pollSawPause) pause->happened = true;
    clock->waitNextFrame(40);
    return true;
  }
  // Calls for `us` microseconds of page time, on the display's grid of `callUs`: a frame's work
  // delays the next call but does not move the grid.
  void callFor(uint64_t us, uint64_t callUs, uint64_t workUs) {
    const uint64_t start = time.now, end = start + us;
    for (uint64_t t = start; t < end; t += callUs) {
      time.now = std::max(time.now, t);
      call(workUs);
    }
  }
};

struct PageCase {
  const char* name;
  uint64_t callUs, workUs;
};

class PagePacing : public PageClock, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PagePacing, MeanFrameIsTheFrameRateAndNothingSleeps) {
  callFor(20'000'000, GetParam().callUs, GetParam().workUs);
  ASSERT_GT(starts.size(), 401u);
  const size_t n = starts.size() - 1;
  const double mean = static_cast<double>(starts[n] - starts[n - 400]) / 400 / 1e6;
  EXPECT_NEAR(mean, 0.025, 0.025 * 0.01);
  double sum = 0;
  for (size_t i = n - 399; i <= n; ++i) sum += deltas[i];
  EXPECT_NEAR(sum / 400, 0.025, 0.025 * 0.01) << "the frame times the game is given";
  for (size_t i = 1; i < deltas.size(); ++i)
    EXPECT_LE(deltas[i], 0.025 + GetParam().callUs / 1e6) << "frame " << i;
  EXPECT_EQ(time.sleeps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SdlWindow, PagePacing,
    ::testing::Values(PageCase{"SixtyHertzIdle", 16'667, 0},
                      PageCase{"SixtyHertzBusy", 16'667, 12'000},
                      PageCase{"HundredFortyFourHertz", 6'944, 2'000},
                      PageCase{"EveryMillisecond", 1'000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageClock, NoFrameIsDueBeforeItsTime) {
  call(0);
  ASSERT_EQ(starts.size(), 1u);  // the first frame at once
  time.now += 20'000;
  EXPECT_FALSE(clock->frameDue());
  time.now += 5'000;
  EXPECT_TRUE(clock->frameDue());
}

// A hidden tab gets no calls at all: the frame after it is an ordinary one, and so are the next.
// So is the frame after a pause that the input reported.
TEST_F(PageClock, AfterAHiddenPageOrAPauseTheNextFramesAreOrdinaryFrames) {
  callFor(1'000'000, 16'667, 0);
  time.now += 60'000'000;
  callFor(1'000'000, 16'667, 0);
  const size_t back = static_cast<size_t>(
      std::find_if(starts.begin(), starts.end(), [&](uint64_t t) { return t > 61'000'000; }) -
      starts.begin());
  ASSERT_LT(back, starts.size());
  EXPECT_DOUBLE_EQ(deltas[back], 1.0 / 40);
  for (size_t i = back + 1; i < deltas.size(); ++i)
    EXPECT_NEAR(deltas[i], 0.025, 0.017) << "frame " << i;

  while (!call(0, true)) time.now += 16'667;
  EXPECT_FALSE(pause->happened);
  const size_t before = deltas.size();
  time.now += 90'000;  // the page came back within a few frames
  callFor(200'000, 16'667, 0);
  ASSERT_GT(deltas.size(), before);
  EXPECT_DOUBLE_EQ(deltas[before], 1.0 / 40);
}

// --- The window, on SDL's dummy video driver -------------------------------------------------

// Sets or clears environment variables for the length of a test.
class Environment {
 public:
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }
  void set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    log.setEcho(false);
    env.set("SDL_VIDEODRIVER", "dummy");
  }
  Log log;
  Environment env;
};

TEST_F(Window, IsTitledAsAskedAndResizable) {
  std::string error;
  WindowOptions options;
  options.title = "A Game";
  auto window = SdlWindow::open(options, log, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_STREQ(SDL_GetWindowTitle(window->window()), "A Game");
  Uint32 flags = SDL_GetWindowFlags(window->window());
  EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
  EXPECT_TRUE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
  EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);
  // 450 x 800 is exactly 9:16: the screen fills the window.
  Letterbox box = window->letterbox();
  EXPECT_EQ(box.viewport.w, box.outputW);
  EXPECT_EQ(box.viewport.h, box.outputH);
}

// F11 and Alt+Enter reach the window through its own input.
TEST_F(Window, FullscreenKeysToggleTheWindowsFullscreen) {
  std::string error;
  // Found by its title: the process may have made other windows before this one.
  WindowOptions options;
  options.title = "Fullscreen keys";
  auto devices = openSdlWindow(options, log, &error);
  ASSERT_TRUE(devices) << error;
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000 && !window; ++id) {
    SDL_Window* candidate = SDL_GetWindowFromID(id);
    if (candidate && options.title == SDL_GetWindowTitle(candidate)) window = candidate;
  }
  ASSERT_NE(window, nullptr);
  auto fullscreen = [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; };
  auto press = [&](SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym = {code, sym, mod, 0};
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    RawInput raw;
    devices->input->poll(0, raw);
  };
  press(SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE);
  EXPECT_TRUE(fullscreen());
  press(SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE);
  EXPECT_FALSE(fullscreen());
  press(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  EXPECT_TRUE(fullscreen());
  press(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  EXPECT_FALSE(fullscreen());
}

// SDL would fall back to a driver that shows nothing; the window refuses instead, so that the
// game can say that there is no display.
TEST_F(Window, WithoutADisplayNoWindowOpensAndTheReasonSaysSo) {
  if (std::filesystem::exists("/dev/dri"))
    GTEST_SKIP() << "this machine has a console display, which a window could use";
  env.set("SDL_VIDEODRIVER", nullptr);
  env.set("WAYLAND_DISPLAY", nullptr);
  env.set("DISPLAY", nullptr);
  std::string error;
  EXPECT_FALSE(SdlWindow::open(WindowOptions{}, log, &error));
  EXPECT_EQ(error.rfind("no display", 0), 0u) << error;
}

// While the window is minimised the loop waits in the input's poll, and the sound waits with it.
TEST_F(Window, SoundPausesWhileTheWindowIsMinimisedAndGoesOnAfter) {
  std::string error;
  auto devices = openSdlWindow(WindowOptions{}, log, &error);
  ASSERT_TRUE(devices) << error;
  auto audio = openSdlAudio(log, &error);
  ASSERT_TRUE(audio) << error;
  auto clip = audio->loadClip(test::gameAssets() / "sounds" / "music_title.ogg");
  ASSERT_TRUE(clip);
  int channel = audio->openChannel();
  audio->play(channel, clip->handle, true, 1.0f);
  ASSERT_EQ(Mix_Paused(channel), 0);

  auto windowEvent = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Restores the window once the channel is seen paused (or, failing that, after a long while).
  std::atomic<bool> pausedWhileAway{false};
  std::thread restore([&] {
    for (int i = 0; i < 2000 && !pausedWhileAway; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      pausedWhileAway = Mix_Paused(channel) == 1;
    }
    windowEvent(SDL_WINDOWEVENT_RESTORED);
  });
  RawInput raw;
  devices->input->poll(0, raw);
  restore.join();
  EXPECT_TRUE(pausedWhileAway);
  EXPECT_EQ(Mix_Paused(channel), 0);
  EXPECT_TRUE(audio->isPlaying(channel));
}

// --- Whole runs of the game ------------------------------------------------------------------

using test::RunResult;
using test::runGame;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Standard error holds the engine's log lines, each as often as the log has it, and `extra`.
void expectLogOnStandardError(const nlohmann::json& log, const std::string& err,
                              const std::vector<std::string>& extra = {}) {
  std::map<std::string, int> want, got;
  for (const auto& line : log) ++want[line.get<std::string>()];
  for (const auto& line : extra) ++want[line];
  for (const auto& line : linesOf(err)) ++got[line];
  EXPECT_EQ(got, want);
}

class WindowRun : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(data); }
  std::filesystem::path data = test::freshTempDir("window-data");
};

TEST_F(WindowRun, WithoutADisplayTheGameSaysSoOnceRunsTheTitleHeadlessAndShowsItsScreenshot) {
  if (std::filesystem::exists("/dev/dri"))
    GTEST_SKIP() << "this machine has a console display, which a window could use";
  RunResult r = runGame("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy",
                  "--data-dir '" + data.string() + "' --dump '" + (data / "dump.json").string() +
                      "'");
  ASSERT_EQ(r.status, 0) << r.err;
  std::filesystem::path shot = data / "no-display.png";
  EXPECT_EQ(r.out, "Screenshot: " + shot.string() + "\n");
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
  auto dump = nlohmann::json::parse(test::readBytes(data / "dump.json"));
  EXPECT_EQ(dump["active_scene"], "Intro");
  EXPECT_EQ(dump["frame"], 200);
  // One line about the display, and nothing from video drivers probed in vain.
  expectLogOnStandardError(dump["log"], r.err,
                           {"No window could be opened (no display: neither DISPLAY nor "
                            "WAYLAND_DISPLAY is set); running headless for a few seconds."});
}

TEST_F(WindowRun, WithoutAnAudioDeviceTheWindowedGameLogsOneLineAndRunsSilent) {
  RunResult r = runGame("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver",
                  "--data-dir '" + data.string() + "' --frames 4 --dump -");
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = nlohmann::json::parse(r.out);
  int audioLines = 0;
  for (const auto& line : dump["log"])
    if (line.get<std::string>().find("audio") != std::string::npos) ++audioLines;
  EXPECT_EQ(audioLines, 1) << dump["log"].dump();
  expectLogOnStandardError(dump["log"], r.err);
  EXPECT_EQ(dump["frame"], 4);
}

}  // namespace
}  // namespace rr
