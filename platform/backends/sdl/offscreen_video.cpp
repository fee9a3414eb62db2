/*
 * Draws frames with a FrameDrawer into a surface in memory and copies its pixels out on demand. A
 * request makes wantsFrame true until the next render, and pixels can be read only after a frame
 * has been drawn. If the surface or renderer cannot be made there is no drawer, and rendering then
 * only clears the request.
 */
#include "platform/backends/sdl/offscreen_video.h"

#include <algorithm>

#include "platform/backends/sdl/letterboxed_video.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/core/log.h"

namespace rr {

OffscreenVideo::OffscreenVideo(int width, int height, const std::filesystem::path& fontFile,
                               Log& log, bool drawEveryFrame)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), everyFrame_(drawEveryFrame) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // Also catches a failed surface, which leaves renderer_ null too.
  if (!renderer_) {
    log.write(std::string("Video: no offscreen renderer (") + SDL_GetError() +
              "); frames are not drawn");
    return;
  }
  drawer_ = std::make_unique<FrameDrawer>(renderer_, fontFile, log);
}

OffscreenVideo::~OffscreenVideo() {
  drawer_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenVideo::render(const DrawList& list) {
  // Cleared even without a drawer, or wantsFrame would stay true for a frame that can never be
  // drawn.
  requested_ = false;
  if (!drawer_) return;
  drawer_->draw(list);
  drawn_ = true;
}

std::optional<DecodedImage> OffscreenVideo::readPixels() {
  if (!drawn_) return std::nullopt;
  DecodedImage out;
  out.width = width_;
  out.height = height_;
  // The cast comes first so that the product is worked out in size_t, not int.
  out.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  SDL_LockSurface(surface_);
  // RGBA32 means the byte order r, g, b, a on either endianness. The surface's rows are stepped by
  // its pitch, those of the result are packed at width * 4 bytes.
  int rc = SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels,
                             surface_->pitch, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width_ * 4);
  SDL_UnlockSurface(surface_);
  if (rc != 0) return std::nullopt;
  return out;
}

std::unique_ptr<VideoDevice> makeOffscreenVideo(int width, int height, Log& log,
                                                bool drawEveryFrame,
                                                const std::filesystem::path& fontFile) {
  return std::make_unique<LetterboxedVideo>(width, height, [&](int screenW, int screenH) {
    return std::make_unique<OffscreenVideo>(screenW, screenH, fontFile, log, drawEveryFrame);
  });
}

}  // namespace rr
