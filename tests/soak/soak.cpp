// The soak: a long autoplay over the six play stages with extra lives, sampling the process's
// resident memory, to show that nothing grows with time (no leak, no unbounded list) and, under
// the sanitizers, that a long play makes no report. Not part of ./check; tools/soak runs it.
//
//   rr_soak [FRAMES] [SAMPLE_EVERY]     (default 1000000 frames, a sample every 10000)
//
// Each stage gets an equal share of the frames. The built-in player clears stages and plays on
// in the next; whenever play leaves the stages (the game-over screen), the stage of the share is
// loaded again. Exits 1 when memory grew by more than kAllowedGrowthMb from the first tenth of
// the run (once the first stages, pictures and sounds are loaded) to its end.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/test_game.h"

namespace {

constexpr int kStages = 6;
constexpr double kAllowedGrowthMb = 16;
constexpr int32_t kExtraLives = 1000000;

double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool inPlay(const std::string& scene) {
  return scene.size() == 6 && scene.rfind("Stage", 0) == 0 && scene[5] >= '1' && scene[5] <= '6';
}

// As the game switches scenes: every loaded scene goes, the next comes, at the end of the frame.
void switchTo(rr::World& world, const std::string& scene) {
  for (rr::Scene* s : world.loadedScenes()) world.unloadSceneAsync(*s);
  world.loadSceneAdditive(scene);
}

}  // namespace

int main(int argc, char** argv) {
  const long long frames = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const long long every = std::max(1LL, argc > 2 ? std::atoll(argv[2]) : 10000);
  if (frames <= 0) {
    std::fprintf(stderr, "usage: rr_soak [FRAMES] [SAMPLE_EVERY]\n");
    return 2;
  }
  rr::test::TestGameOptions options;
  options.seed = 7;
  options.autoplay = true;
  options.settings.push_back({"COIN1UP", kExtraLives});
  rr::test::TestGame game(options);

  std::printf("soak: %lld frames of autoplay over the six stages, a sample every %lld\n", frames,
              every);
  std::printf("%10s %8s %8s %10s %12s %s\n", "frame", "rss_mb", "objects", "log_lines",
              "log_dropped", "scene");
  const long long share = (frames + kStages - 1) / kStages;
  double atTenth = 0, highest = 0, atStart = 0;
  int reloads = 0, clears = 0;
  std::string last;
  bool switching = false;  // a switch is waiting for the end of the frame
  for (long long f = 0; f < frames; ++f) {
    const int stage = static_cast<int>(std::min<long long>(f / share, kStages - 1)) + 1;
    const std::string wanted = "Stage" + std::to_string(stage);
    if (f == 0) {
      game.load(wanted);
    } else if (!switching && (f % share == 0 || !inPlay(game.activeScene()))) {
      if (f % share != 0) ++reloads;
      switchTo(game.world(), wanted);
      switching = true;
    }
    // Lives are topped up so that the run never ends for want of them.
    if (game.store().getInt("COIN1UP", 0) < kExtraLives / 2) game.store().setInt("COIN1UP", kExtraLives);
    game.frame();
    const std::string now = game.activeScene();
    if (inPlay(last) && inPlay(now) && now != last) ++clears;
    last = now;
    if (now == wanted) switching = false;
    if (f % every == 0 || f + 1 == frames) {
      const double rss = residentMb();
      if (f == 0) atStart = rss;
      if (f <= frames / 10) atTenth = rss;
      highest = std::max(highest, rss);
      const auto& log = game.engine().log();
      std::printf("%10lld %8.1f %8zu %10zu %12llu %s\n", f + 1, rss,
                  game.world().objects().size(), log.lines().size(),
                  static_cast<unsigned long long>(log.dropped()), now.c_str());
      std::fflush(stdout);
    }
  }
  const double atEnd = residentMb();
  std::printf("soak: rss %.1f MB after the first frame, %.1f MB at a tenth, %.1f MB at the end, "
              "%.1f MB at most; %d stage clears, %d reloads after a game over\n",
              atStart, atTenth, atEnd, highest, clears, reloads);
  if (atEnd - atTenth > kAllowedGrowthMb) {
    std::printf("soak: memory grew by %.1f MB after the first tenth\n", atEnd - atTenth);
    return 1;
  }
  return 0;
}
