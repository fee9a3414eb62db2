// The scene and template loader on any text: the input is written as a scene file and as a
// template file beside the game's own templates, pictures and base scenes, and each is parsed and
// compiled against the game's registry. A SceneError is the expected refusal; a crash, another
// exception or a sanitizer report is a finding.
#include <cstdint>
#include <memory>

#include "game/game_facts.h"
#include "game/registry.h"
#include "platform/backends/headless/headless.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/platform.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// Names pictures and sounds from the engine's folders, as the engine does for its own loader.
class Resources final : public rr::SceneResources {
 public:
  explicit Resources(rr::Engine& engine) : engine_(engine) {}
  bool hasPicture(const std::string& name) override { return engine_.pictures().exists(name); }
  std::shared_ptr<rr::Sprite> picture(const std::string& name) override {
    return engine_.pictures().get(name);
  }
  std::shared_ptr<rr::Texture> pictureTexture(const std::string& name) override {
    auto s = engine_.pictures().get(name);
    return s ? s->texture : nullptr;
  }
  std::shared_ptr<const rr::AudioClip> sound(const std::string& name) override {
    return engine_.audio().clip(name);
  }

 private:
  rr::Engine& engine_;
};

// The game's assets with one scene and one template more, both named "Fuzz".
struct Arena {
  fs::path assets;
  std::unique_ptr<rr::Engine> engine;
  std::unique_ptr<Resources> resources;

  Arena() {
    const fs::path game = fs::path(RR_SOURCE_DIR) / "assets";
    const fs::path root = rr::fuzz::scratchFolder("scene");
    assets = root / "assets";
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "templates");
    fs::create_directory_symlink(game / "scenes" / "bases", assets / "scenes" / "bases");
    fs::create_directory_symlink(game / "pictures", assets / "pictures");
    fs::create_directory_symlink(game / "sounds", assets / "sounds");
    for (const auto& t : fs::directory_iterator(game / "templates"))
      fs::create_symlink(t.path(), assets / "templates" / t.path().filename());
    rr::Devices devices;
    devices.video = std::make_unique<rr::NullVideo>(720, 1280);
    devices.audio = std::make_unique<rr::SimulatedAudio>();
    devices.input = std::make_unique<rr::ProgrammableInput>();
    devices.clock = std::make_unique<rr::VirtualClock>(rr::gameFacts().frameRate);
    devices.images = rr::makeSdlImageCodec();
    rr::EngineConfig config;
    config.assetsDir = assets;
    config.dataDir = root / "data";
    config.echoLog = false;
    config.frameRate = rr::gameFacts().frameRate;
    config.referenceSize = rr::gameFacts().referenceSize;
    engine = std::make_unique<rr::Engine>(config, std::move(devices));
    rr::registerGame(engine->registry());
    resources = std::make_unique<Resources>(*engine);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Arena arena;
  rr::fuzz::writeFile(arena.assets / "scenes" / "Fuzz.json", data, size);
  rr::fuzz::writeFile(arena.assets / "templates" / "Fuzz.json", data, size);
  // A fresh library each time, so that nothing is cached from the last input.
  rr::SceneLibrary library(arena.engine->registry(), arena.engine->world(), *arena.resources,
                           arena.assets);
  try {
    (void)library.scene("Fuzz");
  } catch (const rr::SceneError&) {
  }
  try {
    (void)library.templ("Fuzz");
  } catch (const rr::SceneError&) {
  }
  return 0;
}
