#include "platform/backends/sdl/window.h"

#include <algorithm>
#include <filesystem>

#include <SDL_image.h>

#include "platform/backends/sdl/gpu_textures.h"
#include "platform/backends/sdl/mixer_audio.h"
#include "platform/backends/sdl/real_clock.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/core/log.h"

namespace rr {

namespace {

// The video drivers that show nothing. SDL falls back to them when no display can be reached, and
// a window there would run unseen; they serve only when asked for by name.
bool showsNothing(const char* driver) {
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// Reads the environment and not SDL's hint, so the list that chooseVideoDrivers sets is not
// mistaken for the user's wish. An empty variable counts as unset.
bool driverAskedFor() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && *asked;
}

// Unless a driver is asked for, tries only those whose display the environment names (which also
// spares the user the messages of drivers probed in vain). False, with the reason, when none is.
bool chooseVideoDrivers(std::string* why) {
  if (driverAskedFor()) return true;
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__APPLE__)
  std::string list;
  auto add = [&](const char* driver) { list += (list.empty() ? "" : ",") + std::string(driver); };
  auto named = [](const char* variable) {
    const char* v = SDL_getenv(variable);
    return v && *v;
  };
  if (named("DISPLAY")) add("x11");
  if (named("WAYLAND_DISPLAY")) add("wayland");
  std::error_code ec;
  if (std::filesystem::exists("/dev/dri", ec)) add("KMSDRM");
  if (list.empty()) {
    *why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
#else
  (void)why;
#endif
  return true;
}

#ifndef __EMSCRIPTEN__
// The game's own icon in the title bar and the task switcher; a missing file only loses it.
void setIcon(SDL_Window* window, const std::filesystem::path& file, Log& log) {
  if (file.empty()) return;
  SDL_Surface* icon = IMG_Load(file.string().c_str());
  if (!icon) {
    log.write("No window icon (" + std::string(IMG_GetError()) + ")");
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
#endif

}  // namespace

std::shared_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, Log& log,
                                           std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::shared_ptr<SdlWindow>();
  };
  SdlInputSource::setHints();
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // the clock paces frames, at the game's rate
  std::string why;
  if (!chooseVideoDrivers(&why)) return fail(why);
  std::shared_ptr<SdlWindow> w(new SdlWindow());
  w->video_ = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO);
  if (!driverAskedFor()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!w->video_->ok()) return fail("no display: " + w->video_->error());
  if (showsNothing(SDL_GetCurrentVideoDriver()) && !driverAskedFor())
    return fail(std::string("no display: only the \"") + SDL_GetCurrentVideoDriver() +
                "\" video driver is available");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, std::max(options.width, 1),
                                std::max(options.height, 1), flags);
  if (!w->window_) return fail(std::string("no window (") + SDL_GetError() + ")");
  SDL_SetWindowMinimumSize(w->window_, 90, 160);
#ifndef __EMSCRIPTEN__
  setIcon(w->window_, options.iconFile, log);  // a page shows its own icons
#endif
  // No PRESENTVSYNC: some drivers refuse it, and the frame rate is ours to hold.
  w->renderer_ = SDL_CreateRenderer(w->window_, -1,
                                    SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!w->renderer_)
    w->renderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!w->renderer_) return fail(std::string("no renderer for the window (") + SDL_GetError() + ")");
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w->renderer_, &info);
  Letterbox box = w->letterbox();
  log.write("Window: " + std::to_string(box.windowW) + " x " + std::to_string(box.windowH) +
            ", screen " + std::to_string(box.viewport.w) + " x " + std::to_string(box.viewport.h) +
            " pixels, renderer " + (info.name ? info.name : "unknown"));
  return w;
}

// The renderer goes before its window. Both go in this body, before the members are destroyed, so
// the video subsystem held by video_ is still up.
SdlWindow::~SdlWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

Letterbox SdlWindow::letterbox() const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // On a high-DPI display the output has more pixels than the window has units, for example 1600 x
  // 1200 for 800 x 600. If the output size cannot be had, the two are taken as equal.
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) {
    ow = ww;
    oh = wh;
  }
  return computeLetterbox(ww, wh, ow, oh);
}

void SdlWindow::toggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The drawer reads the member window_, because the parameter has been moved from by then; window_
// must therefore be initialised before drawer_.
WindowVideo::WindowVideo(std::shared_ptr<SdlWindow> window, const std::filesystem::path& fontFile,
                         Log& log)
    : window_(std::move(window)), drawer_(window_->renderer(), fontFile, log) {}

// The body runs before window_ gives up its share, so the renderer that owns the target still
// exists here.
WindowVideo::~WindowVideo() {
  if (target_) SDL_DestroyTexture(target_);
}

// Keeps one off-window texture and remakes it only when the size changes. After a failed creation
// target_ is null, so the next call tries again even at the same size.
bool WindowVideo::ensureTarget(int width, int height) {
  if (target_ && targetW_ == width && targetH_ == height) return true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(window_->renderer(), nativeFormat(window_->renderer()),
                              SDL_TEXTUREACCESS_TARGET, width, height);
  targetW_ = width;
  targetH_ = height;
  return target_ != nullptr;
}

void WindowVideo::fillBars(const Letterbox& box) {
  SDL_Renderer* r = window_->renderer();
  const RectI& v = box.viewport;
  // Top, bottom, left, right. For an output of 1000 x 800 and a viewport 450 wide at x 275 and 800
  // high, the first two have no height and are skipped, and the side bars are each 275 wide, the
  // right one starting at 725.
  const SDL_Rect bars[4] = {{0, 0, box.outputW, v.y},
                            {0, v.y + v.h, box.outputW, box.outputH - (v.y + v.h)},
                            {0, v.y, v.x, v.h},
                            {v.x + v.w, v.y, box.outputW - (v.x + v.w), v.h}};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(r, &bar);
}

void WindowVideo::render(const DrawList& list) {
  if (list.screenWidth <= 0 || list.screenHeight <= 0) return;
  SDL_Renderer* r = window_->renderer();
  const Letterbox box = window_->letterbox();
  SDL_SetRenderTarget(r, nullptr);
  const SDL_Rect viewport{box.viewport.x, box.viewport.y, list.screenWidth, list.screenHeight};
  SDL_RenderSetViewport(r, &viewport);
  drawer_.draw(list);
  // Drawing coordinates are relative to the viewport and clipped to it, so it must be reset before
  // the bars outside it can be filled.
  SDL_RenderSetViewport(r, nullptr);
  // The frame's clear covers the whole output; the bars go back to black.
  fillBars(box);
  // Kept as a copy, because readPixels and present may need the frame after the caller's list has
  // changed.
  last_ = list;
  viewport_ = {viewport.x, viewport.y, viewport.w, viewport.h};
  drawn_ = true;
  presented_ = false;
}

// Gives the last frame without its bars, as tightly packed RGBA rows. There is no image before the
// first render or when the read fails.
std::optional<DecodedImage> WindowVideo::readPixels() {
  if (!drawn_) return std::nullopt;
  DecodedImage out;
  out.width = viewport_.w;
  out.height = viewport_.h;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  SDL_Renderer* r = window_->renderer();
  int rc = -1;
  if (!presented_) {
    // Still in the back buffer.
    const SDL_Rect rect{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    rc = SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4);
  } else if (ensureTarget(viewport_.w, viewport_.h)) {
    // A presented back buffer holds nothing certain: the frame is drawn again, off the window.
    SDL_SetRenderTarget(r, target_);
    // The target is exactly as large as the viewport, so the frame is drawn from its corner, with
    // no offset and no bars.
    drawer_.draw(last_);
    rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4);
    // Later drawing must go to the window again and not into the target.
    SDL_SetRenderTarget(r, nullptr);
  }
  if (rc != 0) return std::nullopt;
  return out;
}

void WindowVideo::present() {
  SDL_Renderer* r = window_->renderer();
  if (!drawn_ || presented_) {
    // Nothing new drawn: the window shows black rather than whatever the buffer holds.
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // A second present without a render in between repeats the last frame over the black.
    if (drawn_) {
      const SDL_Rect viewport{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
      SDL_RenderSetViewport(r, &viewport);
      drawer_.draw(last_);
      SDL_RenderSetViewport(r, nullptr);
      fillBars(window_->letterbox());
    }
  }
  SDL_RenderPresent(r);
  // From here until the next render, readPixels no longer relies on the back buffer.
  presented_ = true;
}

std::optional<SdlWindowDevices> openSdlWindow(const WindowOptions& options, Log& log,
                                              std::string* error) {
  std::shared_ptr<SdlWindow> window = SdlWindow::open(options, log, error);
  if (!window) return std::nullopt;
  // Shared by the input, which marks that a pause happened, and the clock, which is handed the
  // same object.
  auto pause = std::make_shared<LoopPause>();
  SdlInputSource::Host host;
  // The callbacks hold the window by shared pointer, so it stays valid for the input even if the
  // video device is dropped first.
  host.letterbox = [window] { return window->letterbox(); };
  host.toggleFullscreen = [window] { window->toggleFullscreen(); };
  host.resumed = [pause] { pause->happened = true; };
  // While the poll waits for the window or the app to come back, the sound waits too.
  host.standstill = [](bool waiting) { pauseMixer(waiting); };
  host.waitWhilePaused = !options.yieldToPage;
  SdlWindowDevices devices;
  devices.video = std::make_unique<WindowVideo>(window, options.fontFile, log);
  devices.input = std::make_unique<SdlInputSource>(std::move(host), log);
  devices.clock = std::make_unique<RealClock>(
      pause, options.frameRate, RealClock::sdlTime(),
      options.yieldToPage ? RealClock::Pacing::Poll : RealClock::Pacing::Wait);
  return devices;
}

}  // namespace rr
