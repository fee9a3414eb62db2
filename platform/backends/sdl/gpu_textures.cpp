#include "platform/backends/sdl/gpu_textures.h"

namespace rr {

long long UploadStats::pixels() const {
  long long n = 0;
  for (const RectI& r : rects) n += static_cast<long long>(r.w) * r.h;
  return n;
}

void uploadRect(SDL_Texture* texture, const uint8_t* rgba, int width, RectI rect,
                UploadStats& stats) {
  if (rect.empty()) return;
  SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  // `pixels` is the rectangle's first pixel in our buffer; the pitch is our buffer's full row.
  const uint8_t* first = rgba + (static_cast<size_t>(rect.y) * width + rect.x) * 4;
  if (SDL_UpdateTexture(texture, &r, first, width * 4) == 0) stats.rects.push_back(rect);
}

SDL_Texture* createRgbaTexture(SDL_Renderer* renderer, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     width, height);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

void applyFilter(SDL_Texture* texture, FilterMode filter) {
  SDL_SetTextureScaleMode(texture,
                          filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

GpuTextures::GpuTextures(SDL_Renderer* renderer, TextureChanges& changes, UploadStats& stats)
    : renderer_(renderer), changes_(changes), stats_(stats), consumer_(changes.newConsumer()) {}

GpuTextures::~GpuTextures() {
  for (auto& [uid, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  changes_.dropConsumer(consumer_);
}

SDL_Texture* GpuTextures::get(const std::shared_ptr<Texture>& texture) {
  Entry& e = entries_[texture->uid()];
  e.source = texture;
  RectList dirty = changes_.take(*texture, consumer_);
  if (!e.texture || e.width != texture->width() || e.height != texture->height()) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = createRgbaTexture(renderer_, texture->width(), texture->height());
    e.width = texture->width();
    e.height = texture->height();
    dirty = RectI{0, 0, e.width, e.height};
  }
  if (!e.texture) return nullptr;
  for (const RectI& r : dirty.rects()) uploadRect(e.texture, texture->rgba().data(), e.width, r, stats_);
  applyFilter(e.texture, texture->filterMode());
  return e.texture;
}

void GpuTextures::prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rr
