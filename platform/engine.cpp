/*
 * Builds the engine's parts around the devices, runs the steps of a frame and draws the result.
 * The constructor makes each part after those it takes by reference: audio and pictures, then the
 * world, then the scene library, which reaches pictures and sounds through EngineResources. tick
 * moves the world on without drawing, frame adds drawing and the wait, and drawNow only renders
 * the present state. They share one world.
 */
#include "platform/engine.h"

#include <fstream>
#include <stdexcept>

#include "platform/draw/draw_list.h"
#include "platform/render/scene_renderer.h"
#include "platform/services/desktop_gallery.h"

namespace rr {

namespace {
// Scene files name pictures and sounds; the engine's resource folders answer.
class EngineResources final : public SceneResources {
 public:
  EngineResources(Pictures& pictures, Audio& audio) : pictures_(pictures), audio_(audio) {}
  bool hasPicture(const std::string& name) override { return pictures_.exists(name); }
  std::shared_ptr<Sprite> picture(const std::string& name) override { return pictures_.get(name); }
  bool pictureReadable(const std::string& name) override { return pictures_.headerReadable(name); }
  void usePictures(const std::set<std::string>& names) override { pictures_.holdOnly(names); }
  // The candidates function is called on the worker pool, so it must not touch what the frame
  // thread changes meanwhile.
  void prefetchPictures(std::function<std::vector<std::string>()> candidates) override {
    pictures_.prefetch(std::move(candidates));
  }
  std::shared_ptr<Texture> pictureTexture(const std::string& name) override {
    auto s = pictures_.get(name);
    // A picture that is missing or cannot be decoded gives a null sprite, which has no texture to
    // take.
    return s ? s->texture : nullptr;
  }
  std::shared_ptr<const AudioClip> sound(const std::string& name) override {
    return audio_.clip(name);
  }

 private:
  Pictures& pictures_;
  Audio& audio_;
};
}  // namespace

Engine::Engine(EngineConfig config, Devices devices)
    : config_(std::move(config)), devices_(std::move(devices)), random_(config_.seed) {
  // The negated comparisons also turn away NaN, which a test for <= 0 would let through.
  if (config_.frameRate <= 0 || !(config_.referenceSize.x > 0) || !(config_.referenceSize.y > 0))
    throw std::invalid_argument("The engine needs a positive frame rate and reference size");
  log_.setEcho(config_.echoLog);
  std::error_code ec;
  std::filesystem::create_directories(config_.dataDir, ec);
  store_ = SettingsStore::open(config_.dataDir / "settings.db", log_, SettingsStore::Locking::Folder);
  services_ = std::make_unique<Services>(*devices_.video, *devices_.clock, random_);
  services_->setDataPath(config_.dataDir);
  services_->setTargetFrameRate(config_.frameRate);
  if (!config_.picturesDir.empty())
    services_->setGallery(
        std::make_unique<DesktopGallery>(config_.picturesDir, services_->operatingSystem()));
  audio_ = std::make_unique<Audio>(*devices_.audio, config_.assetsDir / "sounds", log_);
  pictures_ = std::make_unique<Pictures>(*devices_.images, config_.assetsDir / "pictures", log_);
  world_ = std::make_unique<World>(*this);
  resources_ = std::make_unique<EngineResources>(*pictures_, *audio_);
  scenes_ = std::make_unique<SceneLibrary>(registry_, *world_, *resources_, config_.assetsDir);
  // The library needs the world when it is built, so the world is given the library only
  // afterwards.
  world_->setSceneLibrary(scenes_.get());
  registerEngineComponents(registry_, config_.referenceSize);
}

// Left to member order, ads_, scenes_ and resources_ would be destroyed before world_, since they
// are declared after it.
Engine::~Engine() {
  // Objects first: their channels and textures belong to devices that are released after them.
  world_.reset();
}

bool Engine::quitRequested() const { return services_->quitRequested() || input_.quitRequested(); }

void Engine::tick() {
  RawInput raw;
  devices_.input->poll(static_cast<int>(frame_), raw);
  if (ads_ && ads_->takesInput()) {
    // A full-screen ad takes all input: only its own card's buttons see the pointer.
    raw.backPressed = false;
    raw.gamepad = {};
  }
  input_.update(raw);
  clicks_.update(*world_, input_);
  physics_.step(*world_);
  world_->startAndTick();
  double dt = devices_.clock->deltaSeconds();
  routines_.resume(*world_, dt);
  devices_.audio->advance(dt);
  world_->endOfFrame();
  if (ads_) ads_->endOfFrame();
  // Raised last, so the device poll and the behaviours of one tick see the same index.
  ++frame_;
}

void Engine::frame() {
  tick();
  drawAndCapture();
  // The rate is read after tick, so a change the game makes in this frame already sets this wait.
  devices_.clock->waitNextFrame(services_->targetFrameRate());
}

void Engine::drawAndCapture() {
  auto captures = services_->takeCaptureRequests();
  VideoDevice& video = *devices_.video;
  // A capture needs a drawn frame even when nothing else asks for one; its requests were already
  // taken above and would be lost if the next line returned.
  if (!captures.empty()) video.requestFrame();
  if (!video.wantsFrame()) return;
  DrawList list;
  buildDrawList(*world_, video.screenWidth(), video.screenHeight(), list, config_.referenceSize);
  video.render(list);
  for (const std::string& name : captures) {
    auto path = services_->dataFile(name);
    if (!path) {
      log_.write("Screen capture refused: \"" + name + "\" is not a file name of the data folder");
      continue;
    }
    auto pixels = video.readPixels();
    if (!pixels) continue;
    auto png = devices_.images->encodePng(*pixels);
    std::ofstream out(*path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open leaves the stream in a failed state, so this test covers that as well as a
    // failed write.
    if (!out) log_.write("Screen capture could not be written: " + path->string());
  }
  video.present();
}

// Does not present or take capture requests, which stay queued for the next frame().
void Engine::drawNow() {
  DrawList list;
  buildDrawList(*world_, devices_.video->screenWidth(), devices_.video->screenHeight(), list,
                config_.referenceSize);
  devices_.video->requestFrame();
  devices_.video->render(list);
}

}  // namespace rr
