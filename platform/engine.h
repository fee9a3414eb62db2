// The engine a game runs on: one object that owns the world, the devices and the services, and
// runs the frame. Game code reaches it only through the Context it implements
// (Component::context()); the runner and the tests hold the Engine itself.
//
// One frame:
//   1. input (devices polled, pointer/touches/keys/gamepad updated, action notifications, UI clicks)
//   2. trigger contacts
//   3. start of new behaviours, then the frame tick of every active behaviour
//   4. routines whose wait is over
//   5. end of frame: destroys, scene loads with their notifications, scene unloads
//   6. draw, screen captures, present
//   7. wait for the next frame time (the headless clock advances exactly one frame period)
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/devices.h"
#include "platform/draw/pictures.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/scene/context.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_library.h"
#include "platform/scene/world.h"
#include "platform/services/routine.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"
#include "platform/ui/clicks.h"
#include "platform/ui/ui.h"

namespace rr {

struct Devices {
  std::unique_ptr<VideoDevice> video;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<InputSource> input;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<ImageCodec> images;
};

struct EngineConfig {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;
  // The folder of the desktop gallery; empty: a gallery that refuses every picture.
  std::filesystem::path picturesDir;
  uint64_t seed = 1;
  bool echoLog = true;
  // The game's own: frames per second (the frame rate until the game sets one) and the field
  // units that the screen spans. Both must be positive.
  int frameRate = 0;
  Vec2 referenceSize;
};

class Engine final : public Context {
 public:
  Engine(EngineConfig config, Devices devices);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The context of the behaviours.
  World& world() override { return *world_; }
  Audio& audio() override { return *audio_; }
  SettingsStore& store() override { return *store_; }
  Input& input() override { return input_; }
  Random& random() override { return random_; }
  int64_t frameIndex() const override { return frame_; }
  Log& log() override { return log_; }
  Services& services() override { return *services_; }
  Routines& routines() override { return routines_; }
  Physics& physics() override { return physics_; }
  Pictures& pictures() override { return *pictures_; }
  AdNetwork* ads() override { return ads_.get(); }

  // What only the runner and the tests use.
  const World& world() const { return *world_; }
  Registry& registry() { return registry_; }
  SceneLibrary& scenes() { return *scenes_; }
  VideoDevice& video() { return *devices_.video; }
  Clock& clock() { return *devices_.clock; }
  const EngineConfig& config() const { return config_; }
  // The advertising SDK of the run; none (the default) means a game without ads.
  void setAdNetwork(std::unique_ptr<AdNetwork> ads) { ads_ = std::move(ads); }

  // Runs one whole frame (steps 1 to 7).
  void frame();
  // Whether the next frame's time has come: always, but for a clock that does not block (on a
  // page), whose caller asks again on its next turn.
  bool frameDue() { return devices_.clock->frameDue(); }
  // Steps 1 to 5 only, for tests that do not draw or wait.
  void tick();
  // Draws the present state without running a frame (a final screenshot).
  void drawNow();
  // The game or the player asked to stop.
  bool quitRequested() const;

 private:
  void drawAndCapture();

  EngineConfig config_;
  Devices devices_;
  Log log_;
  Random random_;
  Registry registry_;
  Input input_;
  Physics physics_;
  Routines routines_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Pictures> pictures_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneResources> resources_;
  std::unique_ptr<SceneLibrary> scenes_;
  std::unique_ptr<AdNetwork> ads_;
  int64_t frame_ = 0;
  ButtonClicks clicks_;
};

// Registers the engine's own components (pictures, colliders, UI, audio) with the registry; a
// canvas starts with `referenceSize`, the units the screen spans.
void registerEngineComponents(Registry& registry, Vec2 referenceSize);

}  // namespace rr
