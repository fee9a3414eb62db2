// The renderer's copies of the core's textures. The CPU copy is the master; after an apply only
// the changed rectangle is uploaded. Opaque copies are kept in the renderer's own pixel format and
// drawn without blending, so that drawing them is a straight copy with no conversion per frame.
// Copies with see-through texels stay in RGBA byte order: the software renderer's blend between
// two textures of one format rounds a step differently from the blend that converts, and frames
// must come out byte for byte as before. A texture the game draws mirrored gets a mirrored copy
// too, so that drawing it needs no flip.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backends/sdl/texture_changes.h"
#include "platform/draw/texture.h"

namespace rr {

// What the last drawn frame uploaded, for tests and benchmarks.
struct UploadStats {
  std::vector<RectI> rects;
  long long pixels() const;
  void reset() { rects.clear(); }
};

// The 32-bit format with alpha that the renderer draws fastest.
Uint32 nativeFormat(SDL_Renderer* renderer);

// Uploads `rect` (top-down rows) of a tightly packed RGBA buffer `width` pixels wide, converted
// to the texture's format; `mirrored` puts row y of the buffer at row height - 1 - y.
void uploadRect(SDL_Texture* texture, const uint8_t* rgba, int width, int height, RectI rect,
                UploadStats& stats, bool mirrored = false);

// A streaming texture of `format` (ARGB8888 or RGBA32) drawn with alpha blending, or null.
SDL_Texture* createRgbaTexture(SDL_Renderer* renderer, int width, int height,
                               Uint32 format = SDL_PIXELFORMAT_RGBA32);

void applyFilter(SDL_Texture* texture, FilterMode filter);

// Whether every alpha byte of `rect` of a tightly packed RGBA buffer is 255.
bool rectOpaque(const uint8_t* rgba, int width, RectI rect);

class GpuTextures {
 public:
  GpuTextures(SDL_Renderer* renderer, TextureChanges& changes, UploadStats& stats);
  ~GpuTextures();
  GpuTextures(const GpuTextures&) = delete;
  GpuTextures& operator=(const GpuTextures&) = delete;

  // The up-to-date copy of `texture` (sync it first), or null when it cannot be made. A mirrored
  // copy holds the rows upside down. Opaque copies are set to draw without blending.
  SDL_Texture* get(const std::shared_ptr<Texture>& texture, bool mirrored = false);
  // Releases the copies of textures that no longer exist.
  void prune();

 private:
  struct Copy {
    SDL_Texture* texture = nullptr;
    Uint32 format = 0;
    RectList pending;  // changes not uploaded to it yet
  };
  struct Entry {
    std::weak_ptr<Texture> source;
    Copy upright, mirrored;
    int width = 0, height = 0;
    bool opaque = false;
  };
  SDL_Renderer* renderer_;
  Uint32 native_;
  TextureChanges& changes_;
  UploadStats& stats_;
  uint64_t consumer_;
  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace rr
