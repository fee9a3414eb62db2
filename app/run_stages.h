// The stages of one run of the game, in order: what the command line asks for, the devices, the
// engine, the frames, and the end (screenshot, dump, last save). The runner calls them one after
// another; a stage that ends the run early says with what exit status.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/options.h"
#include "platform/backends/headless/headless.h"
#include "platform/platform.h"

namespace rr {

// The exit status of a run that ends at this stage; nullopt goes on to the next stage.
using Stop = std::optional<int>;

// Everything a run holds, stage after stage.
struct Run {
  Options options;  // as given, with what a run without a display falls back to
  std::filesystem::path assets;
  std::vector<ScriptedInput::Event> script;
  uint64_t seed = 1;
  bool announceScreenshot = false;  // a screenshot the user did not ask for is named to them
  // Devices opened before the engine log their trouble here; the engine's log takes the lines
  // over and shows them.
  Log bootLog;
  Devices devices;
  std::unique_ptr<Engine> engine;
};

// 1. The assets and the input script (the script's lines are checked here, ScriptError).
Stop readOptions(Run& run, std::ostream& err);
// 2. A window when one can be opened, else the headless devices.
Stop openDevices(Run& run, std::ostream& err);
// 3. The engine over the devices, the game's behaviours and the settings of --set.
Stop startEngine(Run& run, std::ostream& err);
// 4. The first scene and its frames. `status` becomes 2 when a script line cannot act.
Stop playFrames(Run& run, int& status, std::ostream& err);
// 5. The screenshot, the dump and the last save.
Stop finish(Run& run, std::ostream& out, std::ostream& err);

}  // namespace rr
