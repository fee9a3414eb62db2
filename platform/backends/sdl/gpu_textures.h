// The renderer's copies of the core's textures. The CPU copy is the master; after an apply only
// the changed rectangle is uploaded.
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

// Uploads `rect` (top-down rows) of a tightly packed RGBA buffer `width` pixels wide.
void uploadRect(SDL_Texture* texture, const uint8_t* rgba, int width, RectI rect,
                UploadStats& stats);

// An RGBA texture drawn with alpha blending, or null.
SDL_Texture* createRgbaTexture(SDL_Renderer* renderer, int width, int height);

void applyFilter(SDL_Texture* texture, FilterMode filter);

class GpuTextures {
 public:
  GpuTextures(SDL_Renderer* renderer, TextureChanges& changes, UploadStats& stats);
  ~GpuTextures();
  GpuTextures(const GpuTextures&) = delete;
  GpuTextures& operator=(const GpuTextures&) = delete;

  // The up-to-date copy of `texture` (sync it first), or null when it cannot be made.
  SDL_Texture* get(const std::shared_ptr<Texture>& texture);
  // Releases the copies of textures that no longer exist.
  void prune();

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  SDL_Renderer* renderer_;
  TextureChanges& changes_;
  UploadStats& stats_;
  uint64_t consumer_;
  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace rr
