#include "app/runner.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/dump.h"
#include "game/registry.h"
#include "platform/backends/headless/headless.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/platform.h"

namespace rr {

namespace {

constexpr int kNoDisplayFrames = 200;  // five seconds of the title screen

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

bool writeScreenshot(Engine& engine, const std::string& file, std::ostream& err) {
  auto pixels = engine.video().readOutput();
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

}  // namespace

WindowOptions windowOptionsFor(const Options& o) {
  WindowOptions wo;
  wo.fullscreen = o.fullscreen;
  if (o.sizeGiven) {
    wo.width = o.width;
    wo.height = o.height;
  }
  return wo;
}

int runGame(const Options& given, std::ostream& out, std::ostream& err) {
  Options o = given;
  if (o.help) {
    out << usageText();
    return 0;
  }
  if (o.version) {
    out << "roach-reveal " << RR_VERSION << "\n";
    return 0;
  }

  std::vector<ScriptedInput::Event> script;
  if (!o.inputFile.empty()) {
    std::string text;
    if (!readFile(o.inputFile, text)) {
      err << "Cannot read the input script " << o.inputFile << "\n";
      return 2;
    }
    try {
      script = ScriptedInput::parse(text, o.inputFile);
    } catch (const std::exception& e) {
      err << e.what() << "\n";
      return 2;
    }
  }

  // Devices opened before the engine log their trouble here; the engine's log takes the lines
  // over and shows them.
  Log bootLog;
  bootLog.setEcho(false);
  bool noDisplay = false;
  Devices devices;
  std::optional<SdlWindowDevices> window;
  if (!o.headless) {
    std::string why;
    window = openSdlWindow(windowOptionsFor(o), bootLog, &why);
    if (!window) {
      // Without a display the title screen still runs and shows what it would have drawn.
      err << "No window could be opened (" << why << "); running headless for a few seconds.\n";
      o.headless = true;
      if (!o.frames) o.frames = kNoDisplayFrames;
      noDisplay = o.screenshotFile.empty();
    }
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataFolder().string();
  if (noDisplay) o.screenshotFile = (std::filesystem::path(o.dataDir) / "no-display.png").string();
  uint64_t seed = o.seed.value_or(o.headless ? 1 : static_cast<uint64_t>(std::time(nullptr)));

  std::unique_ptr<InputSource> pad;
  if (o.headless) {
    devices.clock = std::make_unique<VirtualClock>();
    if (!o.screenshotFile.empty())
      devices.video = makeOffscreenVideo(o.width, o.height, bootLog);
    else
      devices.video = std::make_unique<NullVideo>(o.width, o.height);
    devices.audio = std::make_unique<SimulatedAudio>();
  } else {
    devices.clock = std::move(window->clock);
    devices.video = std::move(window->video);
    pad = std::move(window->input);
    std::string why;
    // Without a device the game runs silent; openSdlAudio has logged the one line saying so.
    devices.audio = openSdlAudio(bootLog, &why);
    if (!devices.audio) devices.audio = std::make_unique<SimulatedAudio>();
  }
  int screenW = devices.video->screenWidth(), screenH = devices.video->screenHeight();
  if (o.autoplay) pad = makeAutoplay(std::move(pad), screenW, screenH, seed);
  // The script's events come first; the window's devices or the built-in player feed it.
  Engine* enginePtr = nullptr;
  auto scripted = std::make_unique<ScriptedInput>(std::move(script), [&enginePtr](const std::string& name) -> std::optional<Vec2> {
    SceneObject* obj = enginePtr->world().findByName(name);
    auto* rt = obj ? obj->getComponent<RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    RectF r = ui::screenRect(*rt);
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
  }, o.inputFile);
  scripted->setInner(std::move(pad));
  devices.input = std::move(scripted);
  devices.images = makeSdlImageCodec();

  EngineConfig config;
  config.assetsDir = std::filesystem::path(RR_SOURCE_DIR) / "assets";
  if (const char* a = std::getenv("RR_ASSETS")) config.assetsDir = a;
  config.dataDir = o.dataDir;
  config.seed = seed;
  std::unique_ptr<Engine> engine;
  try {
    engine = std::make_unique<Engine>(config, std::move(devices));
  } catch (const std::exception& e) {
    for (auto& line : bootLog.lines()) err << line << "\n";
    err << e.what() << "\n";
    return 1;
  }
  enginePtr = engine.get();
  bootLog.forwardTo(engine->log());
  registerGame(engine->registry());

  for (auto& [key, value] : o.settings) {
    int32_t n;
    if (!value.empty() && value[0] == '@') {
      std::string text;
      if (!readFile(value.substr(1), text)) {
        err << "--set " << key << ": cannot read " << value.substr(1) << "\n";
        return 2;
      }
      engine->store().setString(key, text);
    } else if (isInteger(value, n)) {
      engine->store().setInt(key, n);
    } else {
      engine->store().setString(key, value);
    }
  }
  if (!o.settings.empty()) engine->store().save();

  int status = 0;
  try {
    engine->scenes().checkAll();
    if (!engine->scenes().hasScene(o.scene)) {
      err << "No scene named \"" << o.scene << "\"\n";
      return 2;
    }
    engine->world().loadSceneNow(o.scene);
    for (int64_t f = 0; !o.frames || f < *o.frames; ++f) {
      engine->frame();
      if (engine->quitRequested()) break;
    }
  } catch (const SceneError& e) {
    err << e.what() << "\n";
    return 2;
  } catch (const std::runtime_error& e) {
    // A script line that cannot act (a click on a missing object).
    err << e.what() << "\n";
    status = 2;
  }

  if (!o.screenshotFile.empty()) {
    if (o.headless) engine->drawNow();
    if (writeScreenshot(*engine, o.screenshotFile, err) && given.screenshotFile.empty())
      out << "Screenshot: " << std::filesystem::absolute(o.screenshotFile).string() << "\n";
  }
  if (!o.dumpFile.empty()) {
    // Stored strings and log lines may hold any bytes (a --set @FILE, a damaged save); bytes that
    // are not UTF-8 are written as U+FFFD rather than failing the dump.
    std::string text =
        dumpState(*engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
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
  engine->store().save();
  return status;
}

}  // namespace rr
