/*
 * Turns the command line into Options and converts the --ads value to and from text. parseOptions
 * goes through the words from left to right, and an option that needs a value consumes the word
 * after it; toNumber and parseAdsValue check the values that have a form of their own. Bad input
 * ends in std::invalid_argument with a message for the user. A repeated option replaces its
 * earlier value, except --set, whose pairs add up in order.
 */
#include "app/options.h"

#include <stdexcept>

#include "platform/core/float_text.h"

namespace rr {

// The installed tree's data folder is named as this build lays it out (RR_ASSETS_FROM_BIN: the
// Debian package keeps it in the games' data folder).
const char* usageText() {
  // The macro must expand to a string literal: the compiler joins it with the raw strings on both
  // sides into one constant, so the returned pointer stays valid for the whole run.
  return R"(Usage: roach-reveal [options]

Drag the cockroach over the hidden picture; uncover 90 % to clear the stage.

Options:
  --headless          run without a window: virtual clock, no sound device, scripted input
  --assets DIR        folder of the game's assets (default: "assets" beside the executable,
                      else )" RR_ASSETS_FROM_BIN R"( from the executable's folder)
  --data-dir DIR      folder of the saved settings (default: the per-user save folder)
  --pictures-dir DIR  folder that saved pictures go to (default: the user's pictures folder,
                      in a subfolder "Roach Reveal")
  --scene NAME        first scene (default "Intro")
  --frames N          stop after N frames
  --seed N            seed of the random-number generator (default 1 when headless)
  --size WxH          the screen in pixels (default 720x1280); in a window, its size
                      (default 450x800)
  --set KEY=VALUE     store an integer, or a string when VALUE is not an integer, before the
                      first frame; KEY=@FILE stores the contents of FILE; repeatable
  --input FILE        input script, one event a line: FRAME COMMAND ARGS (docs/REFERENCE.md);
                      a recording replays its run, on a data folder of its own
  --dump FILE         write the observable state as JSON when the run ends ("-" = stdout)
  --audio-events FILE with --headless, write every sound played or stopped as JSON lines
  --screenshot FILE   write the last frame as a PNG file when the run ends
  --record FILE       write the run's input as an input script that replays it with
                      --headless --input FILE (in a window too)
  --autoplay[=sweep]  a built-in player drags the cockroach over the picture in rows
  --autoplay=careful  a built-in player that dodges, heals when hurt and uncovers the covered
                      parts nearest to it
  --autoplay=novice   a built-in player that plays as a person new to the game: it sees the
                      field 0.3 s late, watches only what is near, misses some threats and
                      drags less exactly
  --stage-report FILE with --headless, end the run when the first play scene is cleared or
                      lost and write how it went as JSON ("-" = stdout)
  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)
  --ads VALUE         the simulated ad network: off, on (the default in a window; headless
                      runs have no ads unless asked), or keys that imply on, comma-separated:
                      fill=0..1, latency=FRAMES, cap=FRAMES (no interstitial fills for FRAMES
                      after one has opened; a window's default network has cap=7200),
                      fail=banner|interstitial|rewarded:MESSAGE
  --help              this text
  --version           the version

Keys in a window: mouse or touch drag to move and fire; arrow keys or WASD move, Z and X fire;
Escape goes back; F11 or Alt+Enter toggles fullscreen.
)";
}

namespace {

// Accepts the text only if std::stoll consumes all of it: "12x" stops after 2 of 3 characters and
// is refused. A number too large for long long makes stoll throw and ends in the same message as
// one below `min`.
int64_t toNumber(const std::string& option, const std::string& v, int64_t min) {
  size_t used = 0;
  long long n = 0;
  try {
    n = std::stoll(v, &used);
  } catch (...) {
    used = 0;
  }
  // The test for 0 catches the empty string, whose size would otherwise match `used`.
  if (used == 0 || used != v.size() || n < min)
    throw std::invalid_argument(option + " needs a whole number, not \"" + v + "\"");
  return n;
}

}  // namespace

// "off" and "on" count only as the whole value: in "on,fill=1" the item "on" has no "=" and is
// refused, as is an empty value.
AdsOptions parseAdsValue(const std::string& value) {
  AdsOptions ads;
  if (value == "off") {
    ads.on = false;
    return ads;
  }
  ads.on = true;
  if (value == "on") return ads;
  size_t start = 0;
  // `<=` gives a trailing comma an empty last item, which is refused: "fill=1," has size 7, and
  // start is 7 after the first item. Without a trailing comma, start ends one past the size and
  // the loop stops.
  while (start <= value.size()) {
    size_t end = value.find(',', start);
    if (end == std::string::npos) end = value.size();
    const std::string item = value.substr(start, end - start);
    start = end + 1;
    // The first "=" splits the item, so a failure message may contain "=" itself. It cannot
    // contain a comma, because items are cut at commas first.
    const auto eq = item.find('=');
    const std::string key = item.substr(0, eq), v = eq == std::string::npos ? "" : item.substr(eq + 1);
    if (eq == std::string::npos || v.empty())
      throw std::invalid_argument("--ads needs off, on or KEY=VALUE items, not \"" + item + "\"");
    if (key == "fill") {
      size_t used = 0;
      double f = -1;
      try {
        f = std::stod(v, &used);
      } catch (...) {
        used = 0;
      }
      // Written as a negated range so that "nan", which std::stod accepts, is refused too: its
      // comparisons are false.
      if (used != v.size() || !(f >= 0 && f <= 1))
        throw std::invalid_argument("--ads fill needs a number from 0 to 1, not \"" + v + "\"");
      ads.fill = f;
    } else if (key == "latency") {
      const int64_t n = toNumber("--ads latency", v, 1);
      // The upper limit keeps the cast to int in range.
      if (n > 1000000) throw std::invalid_argument("--ads latency is too large");
      ads.latencyFrames = static_cast<int>(n);
    } else if (key == "cap") {
      const int64_t n = toNumber("--ads cap", v, 0);
      if (n > 100000000) throw std::invalid_argument("--ads cap is too large");
      ads.capFrames = static_cast<int>(n);
    } else if (key == "fail") {
      // Without a colon the kind is the whole text and the message comes out empty, which is
      // refused below. Later colons belong to the message.
      const auto colon = v.find(':');
      const std::string kind = v.substr(0, colon);
      if (kind != "banner" && kind != "interstitial" && kind != "rewarded")
        throw std::invalid_argument("--ads fail needs banner, interstitial or rewarded, not \"" +
                                    kind + "\"");
      const std::string message = colon == std::string::npos ? "" : v.substr(colon + 1);
      if (message.empty())
        throw std::invalid_argument("--ads fail=" + kind + " needs :MESSAGE");
      ads.failures.emplace_back(kind, message);
    } else {
      throw std::invalid_argument("--ads has no key \"" + key + "\" (fill, latency, cap, fail)");
    }
  }
  return ads;
}

// Writes the keys in a fixed order, whatever order they were given in: a latency of 3 and a cap of
// 60 give "latency=3,cap=60". When the ads are off, the other settings are left out.
std::string adsValueText(const AdsOptions& ads, bool onByDefault) {
  if (!ads.on.value_or(onByDefault)) return "off";
  std::string items;
  auto add = [&](const std::string& item) { items += (items.empty() ? "" : ",") + item; };
  if (ads.fill) {
    add("fill=" + shortestText(*ads.fill));
  }
  if (ads.latencyFrames) add("latency=" + std::to_string(*ads.latencyFrames));
  if (ads.capFrames) add("cap=" + std::to_string(*ads.capFrames));
  for (const auto& [kind, message] : ads.failures) add("fail=" + kind + ":" + message);
  // With no keys set the text must still be a value that parseAdsValue accepts, and it refuses an
  // empty one.
  return items.empty() ? "on" : items;
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` on to the value, so the loop does not read it as an option; call it once per
    // option. The next word is taken whatever it looks like: "--dump --headless" names a file
    // "--headless".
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
    } else if (a == "--pictures-dir") {
      o.picturesDir = value();
    } else if (a == "--scene") {
      o.scene = value();
      o.sceneGiven = true;
    } else if (a == "--frames") {
      o.frames = toNumber(a, value(), 0);
    } else if (a == "--seed") {
      // Negative numbers are refused before the cast, so they cannot wrap round to huge seeds.
      o.seed = static_cast<uint64_t>(toNumber(a, value(), 0));
    } else if (a == "--size") {
      const std::string& v = value();
      // Splits at the first "x": "720x1280" gives "720" and "1280". In "720x1280x2" the second
      // part is "1280x2", which toNumber refuses, as it does an empty side.
      auto x = v.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size needs WxH, e.g. 720x1280");
      int64_t w = toNumber(a, v.substr(0, x), 1), h = toNumber(a, v.substr(x + 1), 1);
      // Checked while still 64 bits wide, before the casts to int.
      if (w > 8192 || h > 8192) throw std::invalid_argument("--size is too large");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else if (a == "--set") {
      const std::string& v = value();
      auto eq = v.find('=');
      // An empty key is refused but an empty value is not: "NAME=" stores an empty string. Only
      // the first "=" splits, so the value may contain more.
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
    } else if (a == "--autoplay" || a == "--autoplay=sweep") {
      o.autoplay = Autoplay::Sweep;
    } else if (a == "--autoplay=careful") {
      o.autoplay = Autoplay::Careful;
    } else if (a == "--autoplay=novice") {
      o.autoplay = Autoplay::Novice;
    } else if (a.rfind("--autoplay=", 0) == 0) {
      // The known players are matched above, so whatever reaches this prefix test is an unknown
      // one. The 11 is the length of "--autoplay=".
      throw std::invalid_argument("--autoplay takes sweep, careful or novice, not \"" +
                                  a.substr(11) + "\"");
    } else if (a == "--stage-report") {
      o.stageReportFile = value();
    } else if (a == "--ads") {
      // The whole AdsOptions is replaced, so a second --ads drops the first one's keys and
      // failures rather than adding to them.
      o.ads = parseAdsValue(value());
    } else if (a.rfind("--ads=", 0) == 0) {
      o.ads = parseAdsValue(a.substr(6));
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad word later on the line still throws.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      throw std::invalid_argument("unknown option \"" + a + "\" (see --help)");
    }
  }
  // Checked after the loop so that --headless may stand before or after the options that need it.
  if (!o.audioEventsFile.empty() && !o.headless)
    throw std::invalid_argument("--audio-events needs --headless");
  if (!o.stageReportFile.empty() && !o.headless)
    throw std::invalid_argument("--stage-report needs --headless");
  return o;
}

}  // namespace rr
