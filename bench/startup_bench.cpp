// Start-up of a headless run to its first drawn frame, as `roach-reveal --headless --frames 1`
// does it, beside its floor: the first scene's pictures and the labels' font loaded raw with
// SDL_image and SDL_ttf, each picture made a texture and drawn once on a software renderer of the
// same screen. Both are timed in wall time: the game decodes a scene's pictures on worker threads,
// whose processor time the benchmark's own thread would not count.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>
#include <string>

#include "app/runner.h"
#include "bench/startup_pictures.h"
#include "game/game_facts.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

void BM_StartupHeadless(benchmark::State& state) {
  fs::path data = fs::temp_directory_path() / ("rr-bench-startup-" + std::to_string(::getpid()));
  Options o;
  o.headless = true;
  o.assetsDir = test::gameAssets().string();
  o.dataDir = data.string();
  o.frames = 1;
  std::ostringstream out, err;
  for (auto _ : state) {
    if (runGame(o, out, err) != 0) return state.SkipWithError(err.str().c_str());
    state.PauseTiming();
    out.str({});
    fs::remove_all(data);
    state.ResumeTiming();
  }
  fs::remove_all(data);
}
BENCHMARK(BM_StartupHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupHeadlessFloor(benchmark::State& state) {
  const std::set<fs::path> pictures = bench::firstScenePictures();
  const fs::path font = test::gameAssets() / gameFacts().labelFont;
  state.counters["pictures"] = static_cast<double>(pictures.size());
  for (auto _ : state) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    TTF_Init();
    TTF_Font* f = TTF_OpenFont(font.c_str(), 32);
    bench::drawPicturesRaw(renderer, pictures);
    if (f) TTF_CloseFont(f);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
  }
}
BENCHMARK(BM_StartupHeadlessFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rr
