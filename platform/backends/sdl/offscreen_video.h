// Headless drawing: SDL's software renderer on a surface of the screen size, which gives plain,
// repeatable pixels. Draws only the frames asked for, unless told to draw every frame.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "platform/backends/sdl/frame_drawer.h"
#include "platform/devices.h"

namespace rr {

class Log;

class OffscreenVideo : public VideoDevice {
 public:
  OffscreenVideo(int width, int height, const std::filesystem::path& fontFile, Log& log,
                 bool drawEveryFrame);
  ~OffscreenVideo() override;

  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  bool wantsFrame() const override { return everyFrame_ || requested_; }
  void render(const DrawList& list) override;
  std::optional<DecodedImage> readPixels() override;
  void present() override {}
  void requestFrame() override { requested_ = true; }

  // Null when the surface or the renderer could not be made (then nothing is drawn).
  bool ok() const { return drawer_ != nullptr; }
  const FrameDrawer* drawer() const { return drawer_.get(); }

 private:
  int width_, height_;
  bool everyFrame_;
  bool requested_ = false;
  bool drawn_ = false;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FrameDrawer> drawer_;
};

}  // namespace rr
