// An in-process game for tests: the real engine with headless devices (virtual clock, simulated
// audio, input set by the test, no drawing unless asked), over the game's assets or a fixture
// folder, with a fresh data folder of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/platform.h"
#include "tests/support/recording_gallery.h"

namespace rr::test {

// Every permission granted unless the test says otherwise; requests are counted.
class FakePermissions : public Permissions {
 public:
  bool grant = true;
  int requests = 0;
  std::vector<std::string> asked;
  bool has(std::string_view) const override { return grant; }
  void request(std::string_view p) override {
    ++requests;
    asked.emplace_back(p);
  }
};

struct TestGameOptions {
  // The assets folder; empty means the game's own assets.
  std::filesystem::path assets;
  // The data folder; empty means a fresh temporary folder removed with the game.
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  int screenWidth = 720;
  int screenHeight = 1280;
  // Register the game's behaviours (off for engine fixtures that register their own).
  bool registerGame = true;
  // Draw frames into an offscreen surface (needed only for pixel tests).
  bool draw = false;
  // Seconds the virtual clock advances per frame (the frame time the game reads).
  double frameSeconds = 1.0 / 40.0;
  // The built-in player of --autoplay drives the pointer on top of the test's own input.
  bool autoplay = false;
  // The careful built-in player of --autoplay=careful instead.
  bool carefulAutoplay = false;
  // The novice built-in player of --autoplay=novice instead.
  bool noviceAutoplay = false;
  // Settings written and saved before the first scene loads.
  std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> settings;
};

class TestGame {
 public:
  explicit TestGame(TestGameOptions options = {});
  // Loads `scene` as the first scene (hooks run; nothing ticks yet).
  TestGame(const std::string& scene, TestGameOptions options = {});
  ~TestGame();

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }
  SettingsStore& store() { return engine_->store(); }
  SimulatedAudio& audio() { return *audio_; }
  FakePermissions& permissions() { return *permissions_; }
  // The gallery that saved pictures go to: a recording one (API level 29 unless set), so that no
  // test writes into a real pictures folder.
  RecordingGallery& gallery() { return *gallery_; }
  // What the following frames' input step sees; persists until changed.
  RawInput& input() { return input_->next; }
  ProgrammableInput& inputSource() { return *input_; }

  Scene& load(const std::string& scene);
  // Runs n frames (steps 1 to 5; also 6 when drawing is on).
  void frame(int n = 1);
  // Presses the pointer at the centre of the named UI object in one frame and releases it in the
  // next (two frames).
  void click(const std::string& objectName);

  SceneObject* object(const std::string& name) const;
  template <class T>
  T* find(const std::string& objectName) const {
    SceneObject* o = object(objectName);
    return o ? o->getComponent<T>() : nullptr;
  }
  std::vector<std::string> loadedScenes() const;
  std::string activeScene() const;
  const LogLines& logLines() const { return engine_->log().lines(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  // The offscreen video logs here: it is made before the engine, and outlives it.
  Log deviceLog_;
  std::unique_ptr<Engine> engine_;
  SimulatedAudio* audio_ = nullptr;
  ProgrammableInput* input_ = nullptr;
  FakePermissions* permissions_ = nullptr;
  RecordingGallery* gallery_ = nullptr;
  std::filesystem::path dataDir_;
  bool ownDataDir_ = false;
};

// The repository's assets folder.
std::filesystem::path gameAssets();
// A fresh empty folder under the system's temporary folder.
std::filesystem::path freshTempDir(const std::string& hint);
// A whole file as bytes (empty when it cannot be read), and a file replaced by `bytes`.
std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
// A file replaced by `text`, with the folders above it made first.
void writeText(const std::filesystem::path& file, const std::string& text);

}  // namespace rr::test
