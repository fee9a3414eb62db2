#include <fstream>

#include <nlohmann/json.hpp>

#include "app/dump.h"
#include "app/run_stages.h"

namespace rr {

namespace {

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

// The frames run until the frame count or the game's quit. A script line that cannot act stops
// them, and the end still shows where the run stopped.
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

}  // namespace rr
