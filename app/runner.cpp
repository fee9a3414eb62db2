#include "app/runner.h"

#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/assets_folder.h"
#include "app/autoplay.h"
#include "app/dump.h"
#include "game/game_facts.h"
#include "game/registry.h"
#include "platform/backends/headless/headless.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/platform.h"

namespace rr {

namespace {

constexpr int kNoDisplayFrames = 200;  // five seconds of the title screen

// A stage that ends the run early gives its exit status; nullopt goes on to the next stage.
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

bool readFile(const std::string& path, std::string& out) {
  // A folder opens as a stream that reads as empty; it is no file to read.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool isInteger(const std::string& v, int32_t& out) {
  try {
    size_t used = 0;
    long long n = std::stoll(v, &used);
    if (used != v.size() || n < INT32_MIN || n > INT32_MAX) return false;
    out = static_cast<int32_t>(n);
    return true;
  } catch (...) {
    return false;
  }
}

std::filesystem::path labelFont(const Run& run) { return run.assets / gameFacts().labelFont; }

// Stage 1: what the command line asks for, before any device opens: the assets, the script.
Stop readOptions(Run& run, std::ostream& err) {
  Options& o = run.options;
  if (!o.sizeGiven) {
    o.width = static_cast<int>(gameFacts().referenceSize.x);
    o.height = static_cast<int>(gameFacts().referenceSize.y);
  }
  AssetsSearch search = findAssets(o.assetsDir, executableFolder(), RR_ASSETS_FROM_BIN);
  if (search.found.empty()) {
    err << "No game assets found (a folder with scenes/) in:";
    for (const auto& folder : search.tried) err << " " << folder.string();
    err << "\nGive their folder with --assets DIR.\n";
    return 1;
  }
  run.assets = search.found;
  if (!o.inputFile.empty()) {
    std::string text;
    if (!readFile(o.inputFile, text)) {
      err << "Cannot read the input script " << o.inputFile << "\n";
      return 2;
    }
    run.script = ScriptedInput::parse(text, o.inputFile);
  }
  return std::nullopt;
}

// Stage 2: the devices. A window when one can be opened, else the headless ones; without a
// display the title screen still runs and shows what it would have drawn.
void openDevices(Run& run, std::ostream& err) {
  Options& o = run.options;
  const GameFacts& facts = gameFacts();
  std::optional<SdlWindowDevices> window;
  if (!o.headless) {
    std::string why;
    WindowOptions wo = windowOptionsFor(o);
    wo.fontFile = labelFont(run);
    window = openSdlWindow(wo, run.bootLog, &why);
    if (!window) {
      err << "No window could be opened (" << why << "); running headless for a few seconds.\n";
      o.headless = true;
      if (!o.frames) o.frames = kNoDisplayFrames;
      run.announceScreenshot = o.screenshotFile.empty();
    }
  }
  if (o.dataDir.empty())
    o.dataDir = defaultDataFolder(facts.organisation, facts.application).string();
  if (run.announceScreenshot)
    o.screenshotFile = (std::filesystem::path(o.dataDir) / "no-display.png").string();
  run.seed = o.seed.value_or(o.headless ? 1 : static_cast<uint64_t>(std::time(nullptr)));

  Devices& devices = run.devices;
  std::unique_ptr<InputSource> pad;
  if (o.headless) {
    devices.clock = std::make_unique<VirtualClock>(facts.frameRate);
    if (!o.screenshotFile.empty())
      devices.video = makeOffscreenVideo(o.width, o.height, run.bootLog, false, labelFont(run));
    else
      devices.video = std::make_unique<NullVideo>(o.width, o.height);
    devices.audio = std::make_unique<SimulatedAudio>();
  } else {
    devices.clock = std::move(window->clock);
    devices.video = std::move(window->video);
    pad = std::move(window->input);
    std::string why;
    // Without a device the game runs silent; openSdlAudio has logged the one line saying so.
    devices.audio = openSdlAudio(run.bootLog, &why);
    if (!devices.audio) devices.audio = std::make_unique<SimulatedAudio>();
  }
  if (o.autoplay)
    pad = makeAutoplay(std::move(pad), devices.video->screenWidth(),
                       devices.video->screenHeight(), run.seed);
  // The script's events come first; the window's devices or the built-in player feed it.
  auto locate = [&run](const std::string& name) -> std::optional<Vec2> {
    SceneObject* obj = run.engine->world().findByName(name);
    auto* rt = obj ? obj->getComponent<RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    RectF r = ui::screenRect(*rt);
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
  };
  auto scripted = std::make_unique<ScriptedInput>(std::move(run.script), locate, o.inputFile);
  scripted->setInner(std::move(pad));
  devices.input = std::move(scripted);
  devices.images = makeSdlImageCodec();
}

// Stage 3: the engine over the devices, the game's behaviours and the settings of --set.
Stop startEngine(Run& run, std::ostream& err) {
  const GameFacts& facts = gameFacts();
  EngineConfig config;
  config.assetsDir = run.assets;
  config.dataDir = run.options.dataDir;
  config.seed = run.seed;
  config.frameRate = facts.frameRate;
  config.referenceSize = facts.referenceSize;
  try {
    run.engine = std::make_unique<Engine>(config, std::move(run.devices));
  } catch (const std::exception& e) {
    for (auto& line : run.bootLog.lines()) err << line << "\n";
    err << e.what() << "\n";
    return 1;
  }
  Engine& engine = *run.engine;
  for (auto& line : run.bootLog.lines()) engine.log().write(line);
  registerGame(engine.registry());

  const auto& settings = run.options.settings;
  for (auto& [key, value] : settings) {
    int32_t n;
    if (!value.empty() && value[0] == '@') {
      std::string text;
      if (!readFile(value.substr(1), text)) {
        err << "--set " << key << ": cannot read " << value.substr(1) << "\n";
        return 2;
      }
      engine.store().setString(key, text);
    } else if (isInteger(value, n)) {
      engine.store().setInt(key, n);
    } else {
      engine.store().setString(key, value);
    }
  }
  if (!settings.empty()) engine.store().save();
  return std::nullopt;
}

// Stage 4: the frames, from the first scene until the frame count or the game's quit. A script
// line that cannot act stops the frames with status 2, and the end stage still shows where.
Stop playFrames(Run& run, int& status, std::ostream& err) {
  Engine& engine = *run.engine;
  const Options& o = run.options;
  engine.scenes().checkAll();
  if (!engine.scenes().hasScene(o.scene)) {
    err << "No scene named \"" << o.scene << "\"\n";
    return 2;
  }
  engine.world().loadSceneNow(o.scene);
  try {
    for (int64_t f = 0; !o.frames || f < *o.frames; ++f) {
      engine.frame();
      if (engine.quitRequested()) break;
    }
  } catch (const ScriptError& e) {
    err << e.what() << "\n";
    status = 2;
  }
  return std::nullopt;
}

bool writeScreenshot(Engine& engine, const std::string& file, std::ostream& err) {
  auto pixels = engine.video().readPixels();
  if (!pixels) {
    err << "No frame was drawn; no screenshot written\n";
    return false;
  }
  auto png = engine.pictures().codec().encodePng(*pixels);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    err << "Cannot write the screenshot " << file << "\n";
    return false;
  }
  return true;
}

// Stage 5: the screenshot, the dump and the last save.
Stop finish(Run& run, std::ostream& out, std::ostream& err) {
  Engine& engine = *run.engine;
  const Options& o = run.options;
  if (!o.screenshotFile.empty()) {
    if (o.headless) engine.drawNow();
    if (writeScreenshot(engine, o.screenshotFile, err) && run.announceScreenshot)
      out << "Screenshot: " << std::filesystem::absolute(o.screenshotFile).string() << "\n";
  }
  if (!o.dumpFile.empty()) {
    // Stored strings and log lines may hold any bytes (a --set @FILE, a damaged save); bytes that
    // are not UTF-8 are written as U+FFFD rather than failing the dump.
    std::string text =
        dumpState(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (o.dumpFile == "-") {
      out << text;
    } else {
      std::ofstream f(o.dumpFile);
      f << text;
      if (!f) {
        err << "Cannot write the dump " << o.dumpFile << "\n";
        return 1;
      }
    }
  }
  engine.store().save();
  return std::nullopt;
}

int runStages(const Options& given, std::ostream& out, std::ostream& err) {
  Run run;
  run.options = given;
  run.bootLog.setEcho(false);
  if (Stop s = readOptions(run, err)) return *s;
  openDevices(run, err);
  if (Stop s = startEngine(run, err)) return *s;
  int status = 0;
  if (Stop s = playFrames(run, status, err)) return *s;
  if (Stop s = finish(run, out, err)) return *s;
  return status;
}

}  // namespace

WindowOptions windowOptionsFor(const Options& o) {
  WindowOptions wo;
  wo.fullscreen = o.fullscreen;
  wo.title = gameFacts().title;
  wo.frameRate = gameFacts().frameRate;
  if (o.sizeGiven) {
    wo.width = o.width;
    wo.height = o.height;
  }
  return wo;
}

int exitStatusFor(const std::exception& error) {
  if (dynamic_cast<const SceneError*>(&error) || dynamic_cast<const ScriptError*>(&error)) return 2;
  return 1;
}

int runGame(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.help) {
    out << usageText();
    return 0;
  }
  if (options.version) {
    out << "roach-reveal " << RR_VERSION << "\n";
    return 0;
  }
  try {
    return runStages(options, out, err);
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return exitStatusFor(e);
  }
}

}  // namespace rr
