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
  out.close();  // a full device fails only when the last bytes go out
  if (!out) {
    err << "Cannot write the screenshot " << file << "\n";
    return false;
  }
  return true;
}

// `file` "-" is standard output, which may be closed or full; only a flush tells.
bool writeText(const std::string& text, const std::string& file, const char* what,
               std::ostream& out, std::ostream& err) {
  if (file == "-") {
    if (!out.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
      err << "Cannot write " << what << " to standard output\n";
      return false;
    }
    return true;
  }
  std::ofstream f(file);
  f << text;
  f.close();
  if (!f) {
    err << "Cannot write " << what << " " << file << "\n";
    return false;
  }
  return true;
}

}  // namespace

Stop startFrames(Run& run, std::ostream& err) {
  Engine& engine = *run.engine;
  const Options& o = run.options;
  // The first scene's pictures are decoded while every scene file is checked.
  engine.scenes().prefetchPicturesOf(o.scene);
  engine.scenes().checkAll();
  if (!engine.scenes().hasScene(o.scene)) {
    err << "No scene named \"" << o.scene << "\"\n";
    return 2;
  }
  engine.world().loadSceneNow(o.scene);
  if (!o.stageReportFile.empty()) run.report.emplace();
  return std::nullopt;
}

bool playFrame(Run& run, int& status, std::ostream& err) {
  Engine& engine = *run.engine;
  const Options& o = run.options;
  if (o.frames && run.framesPlayed >= *o.frames) return false;
  try {
    engine.frame();
  } catch (const ScriptError& e) {
    err << e.what() << "\n";
    status = 2;
    return false;
  }
  const int64_t frame = run.framesPlayed++;
  if (run.report && run.report->observe(engine.world(), frame)) return false;
  return !engine.quitRequested();
}

// Every file asked for is written, even after one could not be; then the run ends with status 1.
Stop finish(Run& run, std::ostream& out, std::ostream& err) {
  Engine& engine = *run.engine;
  const Options& o = run.options;
  bool written = true;
  if (!o.screenshotFile.empty()) {
    if (o.headless) engine.drawNow();
    if (!writeScreenshot(engine, o.screenshotFile, err))
      written = false;
    else if (run.announceScreenshot)
      out << "Screenshot: " << std::filesystem::absolute(o.screenshotFile).string() << "\n";
  }
  if (!o.dumpFile.empty()) {
    // Stored strings and log lines may hold any bytes (a --set @FILE, a damaged save); bytes that
    // are not UTF-8 are written as U+FFFD rather than failing the dump.
    std::string text =
        dumpState(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!writeText(text, o.dumpFile, "the dump", out, err)) written = false;
  }
  if (run.report && !writeText(run.report->text(), o.stageReportFile, "the stage report", out, err))
    written = false;
  if (!finishRecording(run, err)) written = false;
  if (run.audioEvents && !run.audioEvents->finishEvents()) {
    err << "Cannot write the audio events " << o.audioEventsFile << "\n";
    written = false;
  }
  engine.store().save();
  if (!written) return 1;
  return std::nullopt;
}

}  // namespace rr
