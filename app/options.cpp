#include "app/options.h"

#include <stdexcept>

namespace rr {

const char* usageText() {
  return R"(Usage: roach-reveal [options]

Drag the cockroach over the hidden picture; uncover 90 % to clear the stage.

Options:
  --headless          run without a window: virtual clock, no sound device, scripted input
  --assets DIR        folder of the game's assets (default: "assets" beside the executable,
                      else ../share/roach-reveal from the executable's folder)
  --data-dir DIR      folder of the saved settings (default: the per-user save folder)
  --scene NAME        first scene (default "Intro")
  --frames N          stop after N frames
  --seed N            seed of the random-number generator (default 1 when headless)
  --size WxH          the screen in pixels (default 720x1280); in a window, its size
                      (default 450x800)
  --set KEY=VALUE     store an integer, or a string when VALUE is not an integer, before the
                      first frame; KEY=@FILE stores the contents of FILE; repeatable
  --input FILE        input script (one event a line: FRAME COMMAND ARGS; see README); a
                      recording replays its run, on a data folder of its own
  --dump FILE         write the observable state as JSON when the run ends ("-" = stdout)
  --audio-events FILE with --headless, write every sound played or stopped as JSON lines
  --screenshot FILE   write the last frame as a PNG file when the run ends
  --record FILE       write the run's input as an input script that replays it with
                      --headless --input FILE (in a window too)
  --autoplay          a built-in player drags the cockroach over the picture
  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)
  --help              this text
  --version           the version

Keys in a window: mouse or touch drag to move and fire; arrow keys or WASD move, Z and X fire;
Escape goes back; F11 or Alt+Enter toggles fullscreen.
)";
}

namespace {

int64_t toNumber(const std::string& option, const std::string& v, int64_t min) {
  size_t used = 0;
  long long n = 0;
  try {
    n = std::stoll(v, &used);
  } catch (...) {
    used = 0;
  }
  if (used == 0 || used != v.size() || n < min)
    throw std::invalid_argument(option + " needs a whole number, not \"" + v + "\"");
  return n;
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--assets") {
      o.assetsDir = value();
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--scene") {
      o.scene = value();
      o.sceneGiven = true;
    } else if (a == "--frames") {
      o.frames = toNumber(a, value(), 0);
    } else if (a == "--seed") {
      o.seed = static_cast<uint64_t>(toNumber(a, value(), 0));
    } else if (a == "--size") {
      const std::string& v = value();
      auto x = v.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size needs WxH, e.g. 720x1280");
      int64_t w = toNumber(a, v.substr(0, x), 1), h = toNumber(a, v.substr(x + 1), 1);
      if (w > 8192 || h > 8192) throw std::invalid_argument("--size is too large");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else if (a == "--set") {
      const std::string& v = value();
      auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument("--set needs KEY=VALUE, not \"" + v + "\"");
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--input") {
      o.inputFile = value();
    } else if (a == "--dump") {
      o.dumpFile = value();
    } else if (a == "--audio-events") {
      o.audioEventsFile = value();
    } else if (a == "--screenshot") {
      o.screenshotFile = value();
    } else if (a == "--record") {
      o.recordFile = value();
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      throw std::invalid_argument("unknown option \"" + a + "\" (see --help)");
    }
  }
  if (!o.audioEventsFile.empty() && !o.headless)
    throw std::invalid_argument("--audio-events needs --headless");
  return o;
}

}  // namespace rr
