// The game window and its renderer, shared by the window's video, input and clock. Frames are
// drawn straight into the letterboxed viewport of the window, with black bars beside it. A frame
// read after it has been presented (the last frame's screenshot) is drawn again into a texture of
// the screen's size and read from there.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backends/sdl/frame_drawer.h"
#include "platform/backends/sdl/letterbox.h"
#include "platform/backends/sdl/sdl_subsystem.h"
#include "platform/devices.h"
#include "platform/draw/draw_list.h"

namespace rr {

class Log;
struct WindowOptions;

class SdlWindow {
 public:
  // Null, with the reason in `error`, when no window or renderer can be made.
  static std::shared_ptr<SdlWindow> open(const WindowOptions& options, Log& log,
                                         std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  Letterbox letterbox() const;
  void toggleFullscreen();

 private:
  SdlWindow() = default;
  std::unique_ptr<SdlSubsystem> video_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

class WindowVideo : public VideoDevice {
 public:
  WindowVideo(std::shared_ptr<SdlWindow> window, const std::filesystem::path& fontFile, Log& log);
  ~WindowVideo() override;

  int screenWidth() const override { return window_->letterbox().viewport.w; }
  int screenHeight() const override { return window_->letterbox().viewport.h; }
  bool wantsFrame() const override { return true; }
  void render(const DrawList& list) override;
  std::optional<DecodedImage> readPixels() override;
  void present() override;
  void requestFrame() override {}

  const FrameDrawer& drawer() const { return drawer_; }

 private:
  bool ensureTarget(int width, int height);
  // Fills the output outside the viewport black.
  void fillBars(const Letterbox& box);

  std::shared_ptr<SdlWindow> window_;
  FrameDrawer drawer_;
  SDL_Texture* target_ = nullptr;  // made only to read a presented frame back
  int targetW_ = 0, targetH_ = 0;
  DrawList last_;                  // the frame drawn last
  RectI viewport_;                 // where it was drawn
  bool drawn_ = false;
  bool presented_ = false;
};

}  // namespace rr
