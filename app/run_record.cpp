// Recording a run as an input script, and a recording's run taken up again by a replay.
#include <fstream>
#include <random>

#include "app/run_stages.h"
#include "game/game_facts.h"

namespace rr {

namespace {

// A fresh folder under the system's temporary folder; empty when none can be made.
std::filesystem::path makeOwnFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    auto folder = base / ("roach-reveal-replay-" + std::to_string(entropy()));
    // create_directory returns false without an error when the folder already exists, so a folder
    // is returned only if this call made it. A taken name leads to another random number, up to 16
    // times.
    if (std::filesystem::create_directory(folder, ec)) return folder;
  }
  return {};
}

}  // namespace

OwnDataFolder::~OwnDataFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  // The path is set only to a folder from makeOwnFolder, so one given with --data-dir is not
  // removed.
  if (!path.empty()) std::filesystem::remove_all(path, ec);
}

Stop takeScriptRun(Run& run, std::ostream& err) {
  Options& o = run.options;
  const InputScript& script = run.script;
  if (!o.seed) o.seed = script.seed;
  if (!o.sizeGiven && script.size) {
    o.width = script.size->first;
    o.height = script.size->second;
    o.sizeGiven = true;  // a window replays on the screen it was recorded on
  }
  if (!o.sceneGiven && script.scene) o.scene = *script.scene;
  // parseAdsValue sets `on` for every value it accepts, so an unset `on` means that --ads was not
  // given.
  if (!o.ads.on && script.ads) {
    try {
      o.ads = parseAdsValue(*script.ads);
    } catch (const std::invalid_argument& e) {
      err << o.inputFile << ": the ads line: " << e.what() << "\n";
      return 2;
    }
  }
  // The smaller count wins: with an end at 300, --frames 500 becomes 300 and --frames 200 stays.
  if (script.end && (!o.frames || *o.frames > *script.end)) o.frames = *script.end;
  if (script.describesRun() && o.dataDir.empty()) {
    run.replayData.path = makeOwnFolder();
    if (run.replayData.path.empty()) {
      err << "Cannot make a data folder for the replay; give one with --data-dir DIR\n";
      return 1;
    }
    o.dataDir = run.replayData.path.string();
  }
  return std::nullopt;
}

Stop startRecording(Run& run, std::ostream& err) {
  const Options& o = run.options;
  if (o.recordFile.empty()) return std::nullopt;
  auto file = std::make_unique<std::ofstream>(o.recordFile, std::ios::binary | std::ios::trunc);
  if (!*file) {
    err << "Cannot write the recording " << o.recordFile << "\n";
    return 1;
  }
  Devices& d = run.devices;
  // The recorder takes over the input device and then stands in its place, so this must run before
  // the engine takes the devices.
  auto recorder = std::make_unique<InputRecorder>(std::move(d.input), *d.clock, *d.video,
                                                  gameFacts().frameRate, std::move(file));
  // Taken before the move below, which leaves `recorder` null. This pointer does not own the
  // recorder.
  run.recorder = recorder.get();
  d.input = std::move(recorder);
  return std::nullopt;
}

// The ad default of this run's mode is written out, so that a window's run keeps its ads when
// replayed headless.
void recordStart(Run& run) {
  if (run.recorder)
    run.recorder->writeStart(run.seed, run.options.scene,
                             adsValueText(run.options.ads, !run.options.headless),
                             run.engine->store().entries());
}

// A run without a recorder counts as a success.
bool finishRecording(Run& run, std::ostream& err) {
  if (!run.recorder || run.recorder->finish(static_cast<int>(run.engine->frameIndex())))
    return true;
  err << "Cannot write the recording " << run.options.recordFile << "\n";
  return false;
}

}  // namespace rr
