/*
 * Keeps SDL copies of textures and uploads only what changed. GpuTextures::get takes a texture's
 * changes, queues them for the copies that exist, upright and mirrored, and uploads the queue of
 * the copy asked for. Opaque textures use a format the renderer lists, where it has a fitting one,
 * and are drawn without blending. The cache owns the textures it returns: callers must not destroy
 * them, and a later get for the same texture or a prune may do so.
 */
#include "platform/backends/sdl/gpu_textures.h"

#include <cstring>

namespace rr {

long long UploadStats::pixels() const {
  long long n = 0;
  // Widened before multiplying, so that a large rectangle cannot overflow an int.
  for (const RectI& r : rects) n += static_cast<long long>(r.w) * r.h;
  return n;
}

// Takes the renderer's first listed format among the two that uploadRect tells apart, and ARGB8888
// when neither is listed or the query fails.
Uint32 nativeFormat(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888 ||
          info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888)
        return info.texture_formats[i];
  return SDL_PIXELFORMAT_ARGB8888;
}

namespace {

// One row of RGBA bytes as ARGB8888 words: red and blue change places.
void swapRedBlue(const uint8_t* from, uint8_t* to, int pixels) {
  for (int i = 0; i < pixels; ++i) {
    uint32_t v;
    std::memcpy(&v, from + static_cast<size_t>(i) * 4, 4);
    // Alpha and green stay in place while the outer colours swap: 0xFF332211 becomes 0xFF112233.
    v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    std::memcpy(to + static_cast<size_t>(i) * 4, &v, 4);
  }
}

}  // namespace

void uploadRect(SDL_Texture* texture, const uint8_t* rgba, int width, int height, RectI rect,
                UploadStats& stats, bool mirrored) {
  if (rect.empty()) return;
  Uint32 format = 0;
  SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
  // In a mirrored copy the rectangle is measured from the other end: with height 10, y = 2 and h =
  // 3 it starts at row 5.
  SDL_Rect r{rect.x, mirrored ? height - rect.y - rect.h : rect.y, rect.w, rect.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, &r, &pixels, &pitch) != 0) return;
  auto* out = static_cast<uint8_t*>(pixels);
  for (int row = 0; row < rect.h; ++row) {
    const uint8_t* from = rgba + (static_cast<size_t>(rect.y + row) * width + rect.x) * 4;
    // Steps by SDL's pitch, which may be wider than the row's pixels. Mirroring also reverses the
    // rows within the rectangle.
    uint8_t* to = out + static_cast<size_t>(mirrored ? rect.h - 1 - row : row) * pitch;
    if (format == SDL_PIXELFORMAT_ABGR8888)
      std::memcpy(to, from, static_cast<size_t>(rect.w) * 4);
    else
      swapRedBlue(from, to, rect.w);
  }
  SDL_UnlockTexture(texture);
  stats.rects.push_back(rect);
}

SDL_Texture* createRgbaTexture(SDL_Renderer* renderer, int width, int height, Uint32 format) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer, format,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

void applyFilter(SDL_Texture* texture, FilterMode filter) {
  SDL_SetTextureScaleMode(texture,
                          filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

bool rectOpaque(const uint8_t* rgba, int width, RectI rect) {
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    // Points at the first pixel's alpha byte; steps of 4 then visit alpha alone.
    const uint8_t* p = rgba + (static_cast<size_t>(y) * width + rect.x) * 4 + 3;
    for (int x = 0; x < rect.w; ++x)
      if (p[static_cast<size_t>(x) * 4] != 255) return false;
  }
  return true;
}

GpuTextures::GpuTextures(SDL_Renderer* renderer, TextureChanges& changes, UploadStats& stats)
    : renderer_(renderer),
      native_(nativeFormat(renderer)),
      changes_(changes),
      stats_(stats),
      consumer_(changes.newConsumer()) {}

// The entries hold raw SDL pointers, so the copies have to be destroyed by hand.
GpuTextures::~GpuTextures() {
  for (auto& [uid, e] : entries_) {
    if (e.upright.texture) SDL_DestroyTexture(e.upright.texture);
    if (e.mirrored.texture) SDL_DestroyTexture(e.mirrored.texture);
  }
  changes_.dropConsumer(consumer_);
}

SDL_Texture* GpuTextures::get(const std::shared_ptr<Texture>& texture, bool mirrored) {
  Entry& e = entries_[texture->uid()];
  e.source = texture;
  const int w = texture->width(), h = texture->height();
  const uint8_t* rgba = texture->rgba().data();
  RectList dirty = changes_.take(*texture, consumer_);
  // On a new size both copies are useless. The changes are dropped too, since a new copy is
  // uploaded whole.
  if (e.width != w || e.height != h) {
    for (Copy* c : {&e.upright, &e.mirrored}) {
      if (c->texture) SDL_DestroyTexture(c->texture);
      *c = Copy{};
    }
    e.width = w;
    e.height = h;
    e.opaque = rectOpaque(rgba, w, {0, 0, w, h});
    dirty.clear();
  } else if (!dirty.empty()) {
    // An opaque texture stays opaque while every change is opaque; one that is not is checked
    // again only when it is replaced whole.
    bool whole = dirty.rects().size() == 1 && dirty.rects()[0].w == w && dirty.rects()[0].h == h;
    if (whole) {
      e.opaque = rectOpaque(rgba, w, {0, 0, w, h});
    } else if (e.opaque) {
      for (const RectI& r : dirty.rects()) e.opaque = e.opaque && rectOpaque(rgba, w, r);
    }
  }
  Copy& copy = mirrored ? e.mirrored : e.upright;
  // Both copies get the changes, though only one is uploaded now; the other would otherwise miss
  // them when it is next asked for.
  for (Copy* c : {&e.upright, &e.mirrored})
    if (c->texture) c->pending.add(dirty);
  const Uint32 format = e.opaque ? native_ : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
  // The format follows opacity, so a texture that gains its first translucent pixel may need its
  // copy made anew.
  if (copy.texture && copy.format != format) {
    SDL_DestroyTexture(copy.texture);
    copy.texture = nullptr;
  }
  if (!copy.texture) {
    copy.texture = createRgbaTexture(renderer_, w, h, format);
    copy.format = format;
    // A new texture has no defined content, so all of it is queued in place of single changes.
    copy.pending = RectI{0, 0, w, h};
  }
  if (!copy.texture) return nullptr;
  for (const RectI& r : copy.pending.rects()) uploadRect(copy.texture, rgba, w, h, r, stats_, mirrored);
  copy.pending.clear();
  // Set on every call, because drawing with a translucent tint or as triangles changes the mode on
  // the cached texture.
  SDL_SetTextureBlendMode(copy.texture, e.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  applyFilter(copy.texture, texture->filterMode());
  return copy.texture;
}

// The cache does not keep a source alive. Once the source is gone its copies are destroyed before
// the entry that points to them is erased.
void GpuTextures::prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      for (Copy* c : {&it->second.upright, &it->second.mirrored})
        if (c->texture) SDL_DestroyTexture(c->texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rr
