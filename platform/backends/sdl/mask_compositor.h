// Masked pictures by CPU composition (the software renderer has no custom blend modes): for each
// pair of a masked picture and its mask we keep a copy of the picture whose alpha is cut to zero
// wherever the mask's pixel over it is less opaque than the mask's cut-off. After a stamp into
// the mask only the part of the copy under the stamp is composed again and uploaded.
//
// A masked opaque picture drawn right over an opaque cover of the same place and size is composed
// with the cover instead: one opaque texture, the picture where the mask shows it and the cover
// elsewhere, kept in the renderer's format and drawn without blending in place of both. Blending
// a texel of alpha 255 gives the texel and one of alpha 0 leaves what is below, so the frame comes
// out the same.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/backends/sdl/gpu_textures.h"
#include "platform/backends/sdl/texture_changes.h"
#include "platform/draw/draw_list.h"

namespace rr {

class MaskCompositor {
 public:
  MaskCompositor(SDL_Renderer* renderer, TextureChanges& changes, UploadStats& stats);
  ~MaskCompositor();
  MaskCompositor(const MaskCompositor&) = delete;
  MaskCompositor& operator=(const MaskCompositor&) = delete;

  // The texture to draw in place of `quad`'s (same size and source rectangle); sync both
  // textures first. Null when nothing of it can show.
  SDL_Texture* composite(const DrawQuad& quad, const DrawMask& mask);
  // The picture of `quad` where `mask` shows it and `cover` elsewhere, as one opaque texture of
  // the picture's size; null when either has a see-through texel (then both are drawn apart).
  SDL_Texture* compositeOver(const DrawQuad& cover, const DrawQuad& quad, const DrawMask& mask);
  // Drops the composites of textures that no longer exist.
  void prune();

 private:
  struct Entry;
  SDL_Texture* update(const DrawQuad& quad, const DrawMask& mask, const DrawQuad* cover);
  void compose(Entry& e, const Texture& picture, const Texture& mask, RectI region);
  void laySomeCover(Entry& e, const Texture& cover, RectI region);

  SDL_Renderer* renderer_;
  TextureChanges& changes_;
  UploadStats& stats_;
  // By picture, mask and cover (0 for none).
  std::map<std::tuple<uint64_t, uint64_t, uint64_t>, std::unique_ptr<Entry>> entries_;
  std::vector<int> columns_;  // compose's mask column of each texel column, or -1
};

}  // namespace rr
