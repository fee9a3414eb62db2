/*
 * Assembles the real engine on test devices and drives it frame by frame. The constructor keeps a
 * raw pointer to each fake before the engine takes ownership, so a test can set input or read
 * records while the engine runs. Behaviours are registered and settings stored before a scene is
 * loaded. The free functions handle the temporary folders and files that tests use.
 */
#include "tests/support/test_game.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "app/players/careful_player.h"
#include "app/players/novice_player.h"
#include "app/players/field_reader.h"
#include "app/players/sweep_player.h"
#include "game/game_facts.h"
#include "game/registry.h"
#include "platform/backends/sdl/sdl_backend.h"

namespace rr::test {

namespace {

// The virtual clock with a frame time of the test's choosing.
class SteppedClock : public Clock {
 public:
  explicit SteppedClock(double seconds) : seconds_(seconds) {}
  double deltaSeconds() const override { return seconds_; }
  // Returns at once, so frames run as fast as the machine allows.
  void waitNextFrame(int) override {}

 private:
  double seconds_;
};

}  // namespace

std::filesystem::path gameAssets() { return std::filesystem::path(RR_SOURCE_DIR) / "assets"; }

// The process id keeps test processes running side by side apart, and the counter separates calls
// within one: the first call with "data" in process 812 gives rr-test-data-812-0. Process ids are
// reused, so a leftover folder of that name is emptied first. The caller removes the folder.
std::filesystem::path freshTempDir(const std::string& hint) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("rr-test-" + hint + "-" + std::to_string(::getpid()) + "-" +
              std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unlike writeText, this needs the folder to exist already; without it nothing is written.
void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TestGame::TestGame(TestGameOptions options) {
  dataDir_ = options.dataDir;
  if (dataDir_.empty()) {
    dataDir_ = freshTempDir("data");
    ownDataDir_ = true;
  }
  auto audio = std::make_unique<SimulatedAudio>();
  audio_ = audio.get();
  auto input = std::make_unique<ProgrammableInput>();
  input_ = input.get();
  Devices devices;
  devices.audio = std::move(audio);
  // The players are made before the engine, so they get a lookup instead of a world; it gives null
  // until engine_ is set.
  auto world = [this]() -> const World* { return engine_ ? &engine_->world() : nullptr; };
  // If several players are asked for, novice wins over careful, and careful over the plain one.
  if (options.noviceAutoplay)
    devices.input = makeNoviceAutoplay(std::move(input), options.seed, fieldFrom(world));
  else if (options.carefulAutoplay)
    devices.input = makeCarefulAutoplay(std::move(input), options.seed, fieldFrom(world));
  else if (options.autoplay)
    devices.input = makeAutoplay(std::move(input), options.screenWidth, options.screenHeight,
                                 options.seed);
  else
    devices.input = std::move(input);
  devices.clock = std::make_unique<SteppedClock>(options.frameSeconds);
  devices.images = makeSdlImageCodec();
  EngineConfig config;
  config.assetsDir = options.assets.empty() ? gameAssets() : options.assets;
  config.dataDir = dataDir_;
  config.seed = options.seed;
  config.echoLog = false;
  config.frameRate = gameFacts().frameRate;
  config.referenceSize = gameFacts().referenceSize;
  deviceLog_.setEcho(false);
  // The label font comes from the game's assets even when the test runs on a fixture folder.
  if (options.draw)
    devices.video = makeOffscreenVideo(options.screenWidth, options.screenHeight, deviceLog_, true,
                                       gameAssets() / gameFacts().labelFont);
  else
    devices.video = std::make_unique<NullVideo>(options.screenWidth, options.screenHeight);
  engine_ = std::make_unique<Engine>(std::move(config), std::move(devices));
  auto perms = std::make_unique<FakePermissions>();
  permissions_ = perms.get();
  engine_->services().setPermissions(std::move(perms));
  auto gallery = std::make_unique<RecordingGallery>();
  gallery_ = gallery.get();
  engine_->services().setGallery(std::move(gallery));
  if (options.registerGame) registerGame(engine_->registry());
  for (auto& [key, value] : options.settings) {
    if (auto* i = std::get_if<int32_t>(&value))
      engine_->store().setInt(key, *i);
    else
      engine_->store().setString(key, std::get<std::string>(value));
  }
  if (!options.settings.empty()) engine_->store().save();
}

// The delegated constructor has finished before load runs, so if load throws, the destructor still
// runs and removes the temporary folder.
TestGame::TestGame(const std::string& scene, TestGameOptions options) : TestGame(std::move(options)) {
  load(scene);
}

TestGame::~TestGame() {
  // The engine goes first, so that it is gone before its data folder is deleted. A folder passed
  // in by the test is kept, and the error code stops a failed removal from throwing out of the
  // destructor.
  engine_.reset();
  if (ownDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

Scene& TestGame::load(const std::string& scene) { return world().loadSceneNow(scene); }

void TestGame::frame(int n) {
  for (int i = 0; i < n; ++i) engine_->frame();
}

void TestGame::click(const std::string& objectName) {
  SceneObject* o = object(objectName);
  auto* rt = o ? o->getComponent<RectTransform>() : nullptr;
  // Thrown before any input changes, for a missing object as for one without a RectTransform.
  if (!rt) throw std::runtime_error("no UI object named " + objectName);
  RectF r = ui::screenRect(*rt);
  // Press and release need a frame each, since input is seen once per frame. The pointer stays at
  // the centre afterwards.
  input().mouseHeld = true;
  input().mousePosition = {r.x + r.w / 2, r.y + r.h / 2};
  frame();
  input().mouseHeld = false;
  frame();
}

SceneObject* TestGame::object(const std::string& name) const {
  // The first match in the world's order wins; objects waiting to be destroyed count as gone.
  for (auto& o : engine_->world().objects())
    if (o->name() == name && !o->destroyPending()) return o.get();
  return nullptr;
}

std::vector<std::string> TestGame::loadedScenes() const {
  std::vector<std::string> out;
  for (Scene* s : engine_->world().loadedScenes()) out.push_back(s->name());
  return out;
}

std::string TestGame::activeScene() const {
  Scene* s = engine_->world().activeScene();
  return s ? s->name() : std::string();
}

}  // namespace rr::test
