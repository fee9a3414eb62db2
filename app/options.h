// The command line of roach-reveal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr {

// --ads: whether the run has an ad controller and how the simulated ad network behaves.
struct AdsOptions {
  std::optional<bool> on;  // unset: on in a window, off headless
  std::optional<double> fill;
  std::optional<int> latencyFrames;
  // Frames after an interstitial has opened in which interstitial loads get no fill.
  std::optional<int> capFrames;
  // Kind ("banner", "interstitial" or "rewarded") and the message its loads fail with.
  std::vector<std::pair<std::string, std::string>> failures;
};

// The built-in player of --autoplay: none, the sweeping one, the careful one that dodges, or the
// novice that dodges as a person new to the game does.
enum class Autoplay { Off, Sweep, Careful, Novice };

struct Options {
  bool headless = false;
  std::string assetsDir;  // empty: beside the executable, or in the installed tree
  std::string dataDir;
  std::string picturesDir;
  std::string scene = "Intro";
  bool sceneGiven = false;  // --scene given, so that it wins over an input script's scene
  std::optional<int64_t> frames;
  std::optional<uint64_t> seed;
  int width = 0;  // with sizeGiven; otherwise the game's reference size
  int height = 0;
  bool sizeGiven = false;
  std::vector<std::pair<std::string, std::string>> settings;  // KEY, VALUE as written
  std::string inputFile;
  std::string dumpFile;
  std::string audioEventsFile;
  std::string screenshotFile;
  std::string recordFile;
  Autoplay autoplay = Autoplay::Off;
  std::string stageReportFile;  // with --headless: how the first play scene ended, as JSON
  bool fullscreen = false;
  AdsOptions ads;
  bool help = false;
  bool version = false;
};

// Throws std::invalid_argument with a message for the user.
Options parseOptions(const std::vector<std::string>& args);
// The value of --ads: "off", "on", or comma-separated keys that imply on: fill=0..1,
// latency=FRAMES, cap=FRAMES, fail=banner|interstitial|rewarded:MESSAGE.
AdsOptions parseAdsValue(const std::string& value);
// The --ads value that gives `ads` back, with its unset `on` read as `onByDefault`.
std::string adsValueText(const AdsOptions& ads, bool onByDefault);
const char* usageText();

}  // namespace rr
