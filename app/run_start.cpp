#include <ctime>
#include <fstream>

#include "app/ad_setup.h"
#include "app/assets_folder.h"
#include "app/players/careful_player.h"
#include "app/players/field_reader.h"
#include "app/players/novice_player.h"
#include "app/players/sweep_player.h"
#include "app/run_stages.h"
#include "app/runner.h"
#include "app/setting_values.h"
#include "game/game_facts.h"
#include "game/registry.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/services/desktop_gallery.h"

namespace rr {

namespace {

constexpr int kNoDisplayFrames = 200;  // five seconds of the title screen
// The ad network a window (or a page) gets when --ads says nothing caps its interstitials, as
// real networks do per ad unit: none fills for three minutes after one has opened.
constexpr int kWindowInterstitialCapFrames = 7200;

std::filesystem::path labelFont(const Run& run) { return run.assets / gameFacts().labelFont; }

}  // namespace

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
  for (const auto& [key, value] : o.settings) {
    try {
      run.settings.emplace_back(key, settingValue(key, value));
    } catch (const std::invalid_argument& e) {
      err << e.what() << "\n";
      return 2;
    }
  }
  if (!o.inputFile.empty()) {
    // Read with a cap as it streams in, so that no file (a device, a pipe, a huge file) can
    // exhaust memory.
    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(o.inputFile, ec)) in.open(o.inputFile, std::ios::binary);
    if (!in.is_open()) {
      err << "Cannot read the input script " << o.inputFile << "\n";
      return 2;
    }
    run.script = readInputScript(in, o.inputFile);
    return takeScriptRun(run, err);
  }
  return std::nullopt;
}

// The devices. A window when one can be opened, else the headless ones; without a
// display the title screen still runs and shows what it would have drawn.
Stop openDevices(Run& run, std::ostream& err) {
  Options& o = run.options;
  const GameFacts& facts = gameFacts();
  std::optional<SdlWindowDevices> window;
  if (!o.headless) {
    std::string why;
    WindowOptions wo = windowOptionsFor(o);
    wo.fontFile = labelFont(run);
    wo.yieldToPage = run.yieldToPage;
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
    devices.clock = std::make_unique<VirtualClock>(facts.frameRate, std::move(run.script.steps));
    if (!o.screenshotFile.empty())
      devices.video = makeOffscreenVideo(o.width, o.height, run.bootLog, false, labelFont(run));
    else
      devices.video = std::make_unique<NullVideo>(o.width, o.height);
    auto audio = std::make_unique<SimulatedAudio>();
    if (!o.audioEventsFile.empty()) {
      if (!audio->recordEventsTo(o.audioEventsFile)) {
        err << "Cannot write the audio events " << o.audioEventsFile << "\n";
        return 1;
      }
      run.audioEvents = audio.get();
    }
    devices.audio = std::move(audio);
  } else {
    devices.clock = std::move(window->clock);
    devices.video = std::move(window->video);
    pad = std::move(window->input);
    std::string why;
    // Without a device the game runs silent; openSdlAudio has logged the one line saying so.
    devices.audio = openSdlAudio(run.bootLog, &why);
    if (!devices.audio) devices.audio = std::make_unique<SimulatedAudio>();
  }
  if (o.autoplay == Autoplay::Sweep)
    pad = makeAutoplay(std::move(pad), devices.video->screenWidth(),
                       devices.video->screenHeight(), run.seed);
  auto world = [&run]() -> const World* { return run.engine ? &run.engine->world() : nullptr; };
  if (o.autoplay == Autoplay::Careful)
    pad = makeCarefulAutoplay(std::move(pad), run.seed, fieldFrom(world));
  if (o.autoplay == Autoplay::Novice)
    pad = makeNoviceAutoplay(std::move(pad), run.seed, fieldFrom(world));
  // The script's events come first; the window's devices or the built-in player feed it.
  auto locate = [&run](const std::string& name) -> std::optional<Vec2> {
    SceneObject* obj = run.engine->world().findByName(name);
    auto* rt = obj ? obj->getComponent<RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    RectF r = ui::screenRect(*rt);
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
  };
  auto scripted =
      std::make_unique<ScriptedInput>(std::move(run.script.events), locate, o.inputFile);
  scripted->setInner(std::move(pad));
  devices.input = std::move(scripted);
  devices.images = makeSdlImageCodec();
  return std::nullopt;
}

// The engine over the devices, the game's behaviours and the settings of --set.
Stop startEngine(Run& run, std::ostream& err) {
  const GameFacts& facts = gameFacts();
  EngineConfig config;
  config.assetsDir = run.assets;
  config.dataDir = run.options.dataDir;
  // Saved pictures go into a folder of the game's own among the user's pictures.
  if (!run.options.picturesDir.empty())
    config.picturesDir = run.options.picturesDir;
  else if (auto pictures = userPicturesFolder(); !pictures.empty())
    config.picturesDir = pictures / facts.title;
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
  // Device lines come to the game's log: those of the start now, later ones (a gamepad plugged
  // in) as they happen.
  run.bootLog.forwardTo(engine.log());
  registerGame(engine.registry());

  // A recording's stored values first; --set may change them.
  for (auto& [key, value] : run.script.settings) {
    if (auto* n = std::get_if<int32_t>(&value))
      engine.store().setInt(key, *n);
    else
      engine.store().setString(key, std::get<std::string>(value));
  }
  for (auto& [key, value] : run.settings) {
    if (auto* n = std::get_if<int32_t>(&value))
      engine.store().setInt(key, *n);
    else
      engine.store().setString(key, std::get<std::string>(value));
  }
  if (!run.settings.empty() || !run.script.settings.empty()) engine.store().save();
  run.settings.clear();  // a stored photo is held by the store from here on

  // Ads are on in a window and off headless unless --ads says otherwise; a bad ad settings file
  // is a file error like a bad scene. The options keep the window's cap, so that a recording
  // names the same network.
  Options& o = run.options;
  if (!o.ads.on && !o.headless) o.ads.capFrames = kWindowInterstitialCapFrames;
  if (o.ads.on.value_or(!o.headless)) {
    try {
      setUpAds(engine, o.ads, run.seed, config.assetsDir / "ads" / "ad_settings.json");
    } catch (const std::exception& e) {
      err << e.what() << "\n";
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace rr
