// The stages of one run of the game, in order: what the command line asks for, the devices, the
// engine, the frames, and the end (screenshot, dump, last save). The runner calls them one after
// another; a stage that ends the run early says with what exit status. The frames are run one at
// a time, so that a loop (the desktop) or a page's main loop (the browser) can call them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/stage_report.h"
#include "platform/backends/headless/headless.h"
#include "platform/backends/headless/input_recorder.h"
#include "platform/platform.h"

namespace rr {

// The exit status of a run that ends at this stage; nullopt goes on to the next stage.
using Stop = std::optional<int>;

// A data folder of the run's own, removed when the run ends.
struct OwnDataFolder {
  std::filesystem::path path;
  OwnDataFolder() = default;
  OwnDataFolder(const OwnDataFolder&) = delete;
  OwnDataFolder& operator=(const OwnDataFolder&) = delete;
  ~OwnDataFolder();
};

// Everything a run holds, stage after stage.
struct Run {
  Options options;  // as given, with what a run without a display falls back to
  std::filesystem::path assets;
  InputScript script;
  // A replay's data folder: it starts with the recorded values and leaves the player's alone.
  // Declared before the engine, which holds files in it until it goes.
  OwnDataFolder replayData;
  uint64_t seed = 1;
  bool announceScreenshot = false;  // a screenshot the user did not ask for is named to them
  // Devices opened before the engine log their trouble here; the engine's log takes the lines
  // over and shows them.
  Log bootLog;
  Devices devices;
  std::unique_ptr<Engine> engine;
  InputRecorder* recorder = nullptr;  // the engine's input, with --record
  SimulatedAudio* audioEvents = nullptr;  // the engine's sound device, with --audio-events
  // The values of --set, read (files included) before anything starts.
  std::vector<std::pair<std::string, SettingsStore::Value>> settings;
  int64_t framesPlayed = 0;
  // The frames are called by a page, which must not block: no wait sleeps or stands still.
  bool yieldToPage = false;
  std::optional<StageReport> report;  // with --stage-report
};

// 1. The assets, the values of --set and the input script (the script's lines are checked here,
//    ScriptError), with the run that a recording gives wherever the command line says nothing.
Stop readOptions(Run& run, std::ostream& err);
// 2. A window when one can be opened, else the headless devices.
Stop openDevices(Run& run, std::ostream& err);
// 2b. With --record, the recorder between the engine and the input.
Stop startRecording(Run& run, std::ostream& err);
// 3. The engine over the devices, the game's behaviours, the script's stored values and the
//    settings of --set; a recording's first lines then say how the run starts.
Stop startEngine(Run& run, std::ostream& err);
// With an input script: the run it gives (seed, screen, first scene, last frame) wherever the
// command line says nothing, and a data folder of the run's own when it gives a start.
Stop takeScriptRun(Run& run, std::ostream& err);
// With --record, the recording's first lines once the engine holds the stored values; its last
// at the end (false, with a message, when the recording could not be written).
void recordStart(Run& run);
bool finishRecording(Run& run, std::ostream& err);

// 1 to 3 and the recording's start, for a run made with `options`.
Stop startRun(Run& run, const Options& options, std::ostream& err);
// 4. The first scene.
Stop startFrames(Run& run, std::ostream& err);
// One frame of it; false once the run is over: the frame count is reached, the game asked to
// quit, or a script line could not act (`status` becomes 2, and the end still shows where the run
// stopped).
bool playFrame(Run& run, int& status, std::ostream& err);
// 5. The screenshot, the dump and the last save.
Stop finish(Run& run, std::ostream& out, std::ostream& err);

}  // namespace rr
