// Start-up and drawing in a real 720 x 1280 window, each beside its floor, on the display that
// DISPLAY names (`tools/bench_ratios --window` runs them on a virtual one). They need a display:
// without one they are skipped with a message. Wall time: the display server does part of the
// work in a process of its own.
//
// Start-up: the run made as `roach-reveal --size 720x1280` makes it, to its first presented frame;
// the floor opens a window and its renderer, loads the first scene's pictures and the labels' font
// raw with SDL_image and SDL_ttf, draws each picture once and presents.
//
// The busy play screen (as bench/draw_bench.cpp builds it) drawn by the game's window video and
// presented; the floor issues the same draw list straight to the window's renderer
// (bench/raw_drawer.h) and presents.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/run_stages.h"
#include "bench/busy_play_screen.h"
#include "bench/raw_drawer.h"
#include "bench/startup_pictures.h"
#include "game/game_facts.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/window.h"
#include "platform/draw/draw_list.h"
#include "platform/render/scene_renderer.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Why no window can be had here, or empty when one can.
std::string noDisplay() {
  const char* display = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland))
    return "no display (DISPLAY is not set): run under tools/bench_ratios --window";
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0))
    return std::string("no display: SDL_VIDEODRIVER is ") + driver;
  return {};
}

void BM_StartupWindow(benchmark::State& state) {
  if (std::string why = noDisplay(); !why.empty()) return state.SkipWithError(why.c_str());
  const fs::path data =
      fs::temp_directory_path() / ("rr-bench-startup-window-" + std::to_string(::getpid()));
  Options o;
  o.assetsDir = test::gameAssets().string();
  o.dataDir = data.string();
  o.frames = 1;
  o.sizeGiven = true;
  o.width = kWidth;
  o.height = kHeight;
  std::ostringstream err;
  for (auto _ : state) {
    auto run = std::make_unique<Run>();
    if (startRun(*run, o, err) || startFrames(*run, err))
      return state.SkipWithError(err.str().c_str());
    if (run->options.headless) return state.SkipWithError("no window could be opened");
    Engine& engine = *run->engine;
    engine.tick();
    engine.drawNow();
    engine.video().present();
    state.PauseTiming();
    run.reset();
    fs::remove_all(data);
    state.ResumeTiming();
  }
  fs::remove_all(data);
}
BENCHMARK(BM_StartupWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupWindowFloor(benchmark::State& state) {
  if (std::string why = noDisplay(); !why.empty()) return state.SkipWithError(why.c_str());
  const auto pictures = bench::firstScenePictures();
  const fs::path font = test::gameAssets() / gameFacts().labelFont;
  state.counters["pictures"] = static_cast<double>(pictures.size());
  for (auto _ : state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
               : nullptr;
    if (!renderer) {
      if (window) SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return state.SkipWithError("no window or renderer");
    }
    TTF_Init();
    TTF_Font* f = TTF_OpenFont(font.c_str(), 32);
    bench::drawPicturesRaw(renderer, pictures);
    SDL_RenderPresent(renderer);
    state.PauseTiming();
    if (f) TTF_CloseFont(f);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupWindowFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The busy play screen, and a window of the screen's size to show it in, as the game opens it.
struct BusyScreenWindow {
  bench::BusyPlayScreen screen;
  Log log;
  std::shared_ptr<SdlWindow> window;

  // False, with the benchmark skipped and why, when the screen or the window cannot be had.
  bool open(benchmark::State& state) {
    if (!screen.ok(state)) return false;
    log.setEcho(false);
    if (std::string why = noDisplay(); !why.empty()) {
      state.SkipWithError(why.c_str());
      return false;
    }
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.title = "bench";
    std::string error;
    window = SdlWindow::open(options, log, &error);
    if (!window) state.SkipWithError(error.c_str());
    return window != nullptr;
  }
};

void BM_BusyPlayScreenDrawWindow(benchmark::State& state) {
  BusyScreenWindow shown;
  if (!shown.open(state)) return;
  WindowVideo video(shown.window, test::gameAssets() / gameFacts().labelFont, shown.log);
  const Vec2 reference = shown.screen.game().engine().config().referenceSize;
  for (auto _ : state) {
    DrawList list;
    buildDrawList(shown.screen.game().world(), video.screenWidth(), video.screenHeight(), list,
                  reference);
    video.render(list);
    video.present();
  }
}
BENCHMARK(BM_BusyPlayScreenDrawWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BusyPlayScreenDrawWindowFloor(benchmark::State& state) {
  BusyScreenWindow shown;
  if (!shown.open(state)) return;
  bench::RawDrawer raw(shown.screen.drawList(), test::gameAssets() / gameFacts().labelFont,
                       shown.window->renderer());
  if (!raw.ok()) return state.SkipWithError("no renderer");
  for (auto _ : state) {
    raw.draw();
    SDL_RenderPresent(shown.window->renderer());
  }
}
BENCHMARK(BM_BusyPlayScreenDrawWindowFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rr
