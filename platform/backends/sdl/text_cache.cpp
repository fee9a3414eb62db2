/*
 * Turns text into white textures and keeps them by the caller's key. A lookup finds or opens the
 * font for the rounded size, then reuses the stored label or replaces its texture. Lookups stamp
 * the label with the current frame number, which the end of each frame advances before dropping
 * labels left unused too long.
 */
#include "platform/backends/sdl/text_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace rr {

namespace {
// Frames a label may go undrawn (hidden, or its object gone) before its texture is released.
constexpr long long kKeepFrames = 600;
constexpr int kMaxPixelSize = 512;

int ttfAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center: break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, Log& log)
    : renderer_(renderer), fontFile_(std::move(fontFile)), log_(log) {
  if (TTF_Init() == 0)
    ttf_ = true;
  else
    log_.write(std::string("Text: the font library did not start (") + TTF_GetError() +
               "); labels are not drawn");
}

// Textures go with their renderer, so the cache must be destroyed before it. Fonts are closed
// while SDL_ttf is still running.
TextCache::~TextCache() {
  for (auto& [key, e] : labels_)
    if (e.label.texture) SDL_DestroyTexture(e.label.texture);
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttf_) TTF_Quit();
}

TTF_Font* TextCache::font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (ttf_ && !fontFile_.empty()) f = TTF_OpenFont(fontFile_.string().c_str(), size);
  if (!f && !warned_) {
    warned_ = true;
    log_.write(fontFile_.empty()
                   ? std::string("Text: no font file was given; labels are not drawn")
                   : "Text: cannot open the font " + fontFile_.string() + " (" + TTF_GetError() +
                         "); labels are not drawn");
  }
  // A failed open is stored as null too, so that size is not tried again on every draw.
  fonts_[size] = f;
  return f;
}

const TextCache::Label* TextCache::get(const DrawText& text) {
  // A size of 0.3 rounds to 0 and becomes 1; 700 becomes 512.
  int size = std::clamp(static_cast<int>(std::lround(text.pixelSize)), 1, kMaxPixelSize);
  TTF_Font* f = font(size);
  if (!f) return nullptr;
  Entry& e = labels_[text.key];
  e.lastFrame = frame_;
  if (e.made && e.text == text.text && e.size == size && e.align == text.align) return &e.label;
  if (e.label.texture) SDL_DestroyTexture(e.label.texture);
  e.label = {};
  e.made = true;
  e.text = text.text;
  e.size = size;
  e.align = text.align;
  if (text.text.empty()) return &e.label;  // SDL_ttf gives no surface for empty text
  // Alignment is a setting of the font, which all labels of this size share, so it is set before
  // each rasterisation.
  TTF_SetFontWrappedAlign(f, ttfAlign(text.align));
  // Wrap length 0: lines break at the text's own line breaks only.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  ++rasterisations_;
  if (!s) return &e.label;
  e.label.texture = SDL_CreateTextureFromSurface(renderer_, s);
  e.label.width = s->w;
  e.label.height = s->h;
  SDL_FreeSurface(s);
  if (e.label.texture) {
    SDL_SetTextureBlendMode(e.label.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.label.texture, SDL_ScaleModeNearest);
  }
  return &e.label;
}

void TextCache::endFrame() {
  ++frame_;
  for (auto it = labels_.begin(); it != labels_.end();) {
    // A label last drawn in frame 100 is kept at 700 and released at 701.
    if (frame_ - it->second.lastFrame > kKeepFrames) {
      if (it->second.label.texture) SDL_DestroyTexture(it->second.label.texture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rr
