// The command line of roach-reveal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr {

struct Options {
  bool headless = false;
  std::string assetsDir;  // empty: beside the executable, or in the installed tree
  std::string dataDir;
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
  bool autoplay = false;
  bool fullscreen = false;
  bool help = false;
  bool version = false;
};

// Throws std::invalid_argument with a message for the user.
Options parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace rr
