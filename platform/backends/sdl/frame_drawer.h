// Turns a draw list into pixels on an SDL renderer: shared by the window and the offscreen
// renderer. Draws into the renderer's current target, which is the screen (screenWidth x
// screenHeight pixels).
#pragma once

#include <SDL.h>

#include <filesystem>

#include "platform/backends/sdl/gpu_textures.h"
#include "platform/backends/sdl/mask_compositor.h"
#include "platform/backends/sdl/text_cache.h"
#include "platform/backends/sdl/texture_changes.h"
#include "platform/draw/draw_list.h"

namespace rr {

class Log;

class FrameDrawer {
 public:
  FrameDrawer(SDL_Renderer* renderer, const std::filesystem::path& fontFile, Log& log);

  void draw(const DrawList& list);

  // What the last draw uploaded, and how often text has been rasterised.
  const UploadStats& uploads() const { return uploads_; }
  long long textRasterisations() const { return text_.rasterisations(); }

 private:
  void drawQuad(const DrawQuad& quad, const DrawList& list);
  // Draws a masked picture and the cover drawn just before it as one opaque texture, where both
  // fill the same rectangle of whole screen pixels one texel a pixel; false when they cannot be.
  bool drawCovered(const DrawQuad& cover, const DrawQuad& quad, const DrawList& list);
  // `mirrorable` is the quad's own texture when `texture` is its plain copy, so that a mirrored
  // draw can take the mirrored copy; null for composites.
  void drawTextured(SDL_Texture* texture, const Texture& source, const DrawQuad& quad,
                    const std::shared_ptr<Texture>* mirrorable);
  void drawFill(const DrawFill& fill);
  void drawText(const DrawText& text);

  SDL_Renderer* renderer_;
  float screenH_ = 0;
  // Declared before their users, so that they outlive them.
  TextureChanges changes_;
  UploadStats uploads_;
  GpuTextures textures_;
  MaskCompositor masks_;
  TextCache text_;
};

}  // namespace rr
