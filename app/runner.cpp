/*
 * Carries one Run from parsed options to a process exit status: start, frame loop, finish. A stage
 * that returns a Stop with a value ends the run with that status, and an empty one lets it go on.
 * Exceptions thrown by the stages become a status too, and standard output is flushed last.
 */
#include "app/runner.h"

#include "app/run_stages.h"
#include "game/game_facts.h"

namespace rr {

namespace {

int runStages(const Options& given, std::ostream& out, std::ostream& err) {
  Run run;
  if (Stop s = startRun(run, given, err)) return *s;
  if (Stop s = startFrames(run, err)) return *s;
  int status = 0;
  while (playFrame(run, status, err)) {
  }
  // A stop here replaces the status that the frames left.
  if (Stop s = finish(run, out, err)) return *s;
  return status;
}

// A run that did all it was asked still fails when what it wrote to standard output was lost
// (closed, or a full device).
int checkOutput(int status, std::ostream& out, std::ostream& err) {
  // Stream errors stick, so this flush also reports earlier lost writes; status 2 stays 2, while 0
  // becomes 1.
  if (out.flush() || status != 0) return status;
  err << "Cannot write to standard output\n";
  return 1;
}

int answer(const Options& options, std::ostream& out, std::ostream& err) {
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

}  // namespace

Stop startRun(Run& run, const Options& options, std::ostream& err) {
  run.options = options;
  run.bootLog.setEcho(false);
  // The order matters: openDevices needs the assets folder and script read here, and startEngine
  // takes over the devices, seed and data folder it settles.
  if (Stop s = readOptions(run, err)) return *s;
  if (Stop s = openDevices(run, err)) return *s;
  if (Stop s = startRecording(run, err)) return *s;
  if (Stop s = startEngine(run, err)) return *s;
  recordStart(run);
  return std::nullopt;
}

WindowOptions windowOptionsFor(const Options& o) {
  WindowOptions wo;
  wo.fullscreen = o.fullscreen;
  wo.title = gameFacts().title;
  wo.frameRate = gameFacts().frameRate;
  // readOptions fills in width and height even without --size, so the flag decides, not the
  // numbers.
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
  return checkOutput(answer(options, out, err), out, err);
}

}  // namespace rr
