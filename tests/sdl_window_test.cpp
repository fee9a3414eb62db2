// The desktop window and its loop: the window's title and modes, fullscreen from the keyboard,
// the frame clock's pacing and its pause, and what a run without a display or without an audio
// device does.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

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
