// The soak: laps through the game's own flow, sampling the process's resident memory, to show
// that nothing grows with time (no leak, no unbounded list) nor swings (memory that a pool of
// the allocator keeps and lets go by turns) and, under the sanitizers, that a long play makes no
// report. Not part of ./check; tools/soak runs it.
//
//   rr_soak [--draw] [FRAMES] [SAMPLE_EVERY]   (default 1000000 frames, a sample printed every
//                                              10000; --draw draws every frame, offscreen, at
//                                              about a sixth of the speed)
//
// A lap is what a player does: PLAY on the title, stage 1 on the stage screen, the six stages one
// after another (the built-in player clears them; extra lives keep the run going, and a game over
// restarts the stage), the ending, NEXT LAP. During play the pause button and the sound switch are
// pressed now and then. Memory is judged lap against lap, at the same moments: from the third lap
// on (the first ones load what every later one reuses), the resident memory at the end of a lap
// and the most that a lap's samples held must each stay within a band of kBandMb; it exits 1
// otherwise. Within a lap the memory follows the scenes, whose pictures differ. The peak of each
// lap, however brief (a scene loads before the one it replaces goes, so that both hold their
// pictures for a moment), is shown beside them; how high it reaches depends on when the workers'
// decodes end, so it is not judged.
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/main_game_script.h"
#include "tests/support/test_game.h"

namespace {

constexpr double kBandMb = 5;
constexpr int kSteadyLap = 3;
constexpr int32_t kExtraLives = 1000000;
// How often a player pauses (and resumes a little later) and flips the sound, in frames of play.
constexpr long long kPauseEvery = 3001, kPausedFrames = 80, kSoundEvery = 5003;
// Frames a screen shows before its button is pressed, as a player takes a moment.
constexpr long long kLookFrames = 60;
// How often the resident memory is read for the judgement (a lap is some 30,000 frames); the
// samples printed come less often.
constexpr long long kMeasureEvery = 250;

double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// The most resident memory since the last startPeak(), moments between samples included; 0 where
// the system keeps no such peak.
double peakMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}
void startPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The allocator's blocks in use: against the resident memory, it tells the game's own memory from
// what the allocator keeps.
double heapInUseMb() {
#if defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
  return 0;
#endif
}

bool inPlay(const std::string& scene) {
  return scene.size() == 6 && scene.rfind("Stage", 0) == 0 && scene[5] >= '1' && scene[5] <= '6';
}

// The button that moves a screen on, or none for the play scenes.
const char* nextButton(const std::string& scene) {
  if (scene == "Intro") return "BUTTON_PLAY";
  if (scene == "Stage") return "BUTTON_STAGE_1";
  if (scene == "Ending") return "BUTTON_NEXT_LAP";
  if (scene == "Over" || scene == "Share") return "BUTTON_RESTART";
  return nullptr;
}

struct Lap {
  double endMb = 0, lowMb = 1e9, highMb = 0;  // sampled
  double peakMb = 0;                          // however briefly
};

struct Band {
  double low = 1e9, high = 0;
  void add(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  double width() const { return high - low; }
};

}  // namespace

int main(int argc, char** argv) {
  const bool draw = argc > 1 && std::string(argv[1]) == "--draw";
  if (draw) --argc, ++argv;
  const long long frames = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const long long every = std::max(1LL, argc > 2 ? std::atoll(argv[2]) : 10000);
  if (frames <= 0) {
    std::fprintf(stderr, "usage: rr_soak [--draw] [FRAMES] [SAMPLE_EVERY]\n");
    return 2;
  }
  rr::test::TestGameOptions options;
  options.seed = 7;
  options.autoplay = true;
  options.draw = draw;
  options.settings.push_back({"INITIAL", 1});
  options.settings.push_back({"COIN1UP", kExtraLives});
  rr::test::TestGame game("Intro", options);

  std::printf("soak: %lld frames of laps through the game's flow%s, a sample every %lld\n", frames,
              draw ? ", each drawn" : "", every);
  std::printf("%10s %5s %8s %8s %8s %10s %s\n", "frame", "lap", "rss_mb", "heap_mb", "objects",
              "log_lines", "scene");
  std::vector<Lap> laps(1);
  long long onScreen = 0, playFrames = 0, pausedFrames = 0, nextSample = 0, nextMeasure = 0;
  int restarts = 0, pauses = 0, soundFlips = 0;
  std::string last;
  startPeak();
  for (long long f = 0; f < frames;) {
    const std::string scene = game.activeScene();
    onScreen = scene == last ? onScreen + 1 : 0;
    last = scene;
    if (scene == "Ending" && onScreen == kLookFrames) {
      Lap& l = laps.back();
      l.endMb = residentMb();
      l.lowMb = std::min(l.lowMb, l.endMb);
      l.highMb = std::max(l.highMb, l.endMb);
      l.peakMb = std::max(peakMb(), l.highMb);
      std::printf("soak: lap %zu ended at frame %lld: rss %.1f MB (%.1f to %.1f in samples, %.1f "
                  "at its peak)\n",
                  laps.size(), f, l.endMb, l.lowMb, l.highMb, l.peakMb);
      laps.emplace_back();
      startPeak();
    }
    // Lives are topped up so that the run never ends for want of them.
    if (game.store().getInt("COIN1UP", 0) < kExtraLives / 2)
      game.store().setInt("COIN1UP", kExtraLives);
    const char* button = nextButton(scene);
    const char* press = nullptr;
    if (button && onScreen >= kLookFrames && game.object(button)) {
      press = button;
      restarts += scene == "Over";
    } else if (inPlay(scene)) {
      // As the game has it: a press can miss (the stage is being cleared, a card is up).
      const auto* flow = game.find<rr::MainGameScript>("MAIN_GAME");
      if (flow && flow->PAUSE) {
        if (++pausedFrames >= kPausedFrames) press = "BUTTON_RESUME";
      } else {
        pausedFrames = 0;
        if (++playFrames % kPauseEvery == 0) {
          press = "BUTTON_PAUSE";
          ++pauses;
        } else if (playFrames % kSoundEvery == 0) {
          press = "BUTTON_SOUND";
          ++soundFlips;
        }
      }
      if (press && !game.object(press)) press = nullptr;
    }
    if (press) {
      game.click(press);  // two frames
      f += 2;
    } else {
      game.frame();
      ++f;
    }
    const bool sample = f >= nextSample;
    if (sample || f >= nextMeasure || f >= frames) {
      nextMeasure = f + kMeasureEvery;
      const double rss = residentMb();
      Lap& lap = laps.back();
      lap.lowMb = std::min(lap.lowMb, rss);
      lap.highMb = std::max(lap.highMb, rss);
      if (sample) {
        nextSample += every;
        std::printf("%10lld %5zu %8.1f %8.1f %8zu %10zu %s\n", f, laps.size(), rss, heapInUseMb(),
                    game.world().objects().size(), game.engine().log().lines().size(),
                    game.activeScene().c_str());
        std::fflush(stdout);
      }
    }
  }
  const size_t done = laps.size() - 1;
  std::printf("soak: %zu laps in %lld frames; %d pauses, %d sound switches, %d restarts after a "
              "game over\n",
              done, frames, pauses, soundFlips, restarts);
  if (done < static_cast<size_t>(kSteadyLap)) {
    std::printf("soak: fewer than %d laps; no steady level to judge\n", kSteadyLap);
    return 0;
  }
  Band ends, highs, peaks;
  for (size_t i = kSteadyLap - 1; i < done; ++i) {
    ends.add(laps[i].endMb);
    highs.add(laps[i].highMb);
    peaks.add(laps[i].peakMb);
  }
  std::printf("soak: laps %d to %zu: rss at their ends %.1f to %.1f MB, the highest of their "
              "samples %.1f to %.1f MB (bands of %.1f and %.1f MB, %.1f allowed); their brief "
              "peaks %.1f to %.1f MB\n",
              kSteadyLap, done, ends.low, ends.high, highs.low, highs.high, ends.width(),
              highs.width(), kBandMb, peaks.low, peaks.high);
  if (ends.width() > kBandMb || highs.width() > kBandMb) {
    std::printf("soak: memory left its band\n");
    return 1;
  }
  return 0;
}
