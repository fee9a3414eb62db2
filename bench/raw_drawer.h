// The floor of a drawn frame: a draw list issued straight to SDL in the plainest fast way. Every
// texture is copied once, up front, into the renderer's own format (mirrored copies made too, and
// masked pictures composed once, with the opaque cover right below them where it fills the same
// place), opaque ones drawn without blending; each frame is then nothing but the copies and fills
// themselves.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/backends/sdl/text_cache.h"
#include "platform/core/log.h"
#include "platform/draw/draw_list.h"

namespace rr::bench {

class RawDrawer {
 public:
  // Draws on a software renderer of its own, the screen's size.
  RawDrawer(const DrawList& list, const std::filesystem::path& font);
  // Draws on `renderer` (a window's), which stays the caller's.
  RawDrawer(const DrawList& list, const std::filesystem::path& font, SDL_Renderer* renderer);
  ~RawDrawer();
  RawDrawer(const RawDrawer&) = delete;
  RawDrawer& operator=(const RawDrawer&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  void draw();

 private:
  struct Copy {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
  };
  struct Fill {
    SDL_FRect rect{};
    SDL_Color color{};
  };
  void prepare(const std::filesystem::path& font);
  SDL_Texture* textureFor(const DrawQuad& quad, const DrawList& list, bool mirrored);
  static bool sameQuadPlace(const DrawQuad& a, const DrawQuad& b);
  SDL_Texture* coveredTexture(const DrawQuad& cover, const DrawQuad& quad, const DrawList& list);
  static std::vector<uint8_t> maskedBytes(const DrawQuad& quad, const DrawList& list);
  SDL_Texture* nativeTexture(std::vector<uint8_t>& rgba, int w, int h, bool opaque,
                             FilterMode filter);

  Log log_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool ownsRenderer_ = false;
  std::map<std::pair<const Texture*, bool>, SDL_Texture*> textures_;
  std::vector<SDL_Texture*> covered_;  // covers composed with the pictures over them
  // In painting order: a copy, a fill, or a label from the cache.
  struct Step {
    int kind = 0;  // 0 copy, 1 fill, 2 text
    Copy copy;
    Fill fill;
    DrawText text;
  };
  std::vector<Step> steps_;
  DrawList list_;
  std::unique_ptr<TextCache> text_;
};

}  // namespace rr::bench
