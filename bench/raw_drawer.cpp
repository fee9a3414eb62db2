/*
 * Turns a draw list into a flat sequence of prepared SDL steps once, so that replaying it costs
 * little beyond the SDL calls themselves. Both constructors run the preparation, which flips
 * coordinates from y-up to SDL's y-down, bakes masks into textures and converts pixels for the
 * renderer. Each draw then walks the steps in list order. Masks are read only during preparation,
 * so later changes to a mask do not show. The textures belong to the renderer they were made with
 * and are released before it.
 */
#include "bench/raw_drawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backends/sdl/gpu_textures.h"

namespace rr::bench {

namespace {

// Clamping first keeps the cast in range, and lround rounds halves up: 0.5 gives 127.5, stored as
// 128.
Uint8 toByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Draws into a surface of its own. If the surface or renderer cannot be made, renderer_ stays null
// and prepare adds no steps.
RawDrawer::RawDrawer(const DrawList& list, const std::filesystem::path& font) : list_(list) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, list.screenWidth, list.screenHeight, 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  ownsRenderer_ = true;
  prepare(font);
}

// Draws with the caller's renderer, which must outlive this object because the destructor still
// destroys textures made on it.
RawDrawer::RawDrawer(const DrawList& list, const std::filesystem::path& font,
                     SDL_Renderer* renderer)
    : renderer_(renderer), list_(list) {
  prepare(font);
}

void RawDrawer::prepare(const std::filesystem::path& font) {
  log_.setEcho(false);
  if (!renderer_) return;
  const DrawList& list = list_;
  text_ = std::make_unique<TextCache>(renderer_, font, log_);
  const float screenH = static_cast<float>(list.screenHeight);
  const DrawQuad* lastCopied = nullptr;  // the quad of the last step, when it is a copy
  for (const DrawItem& item : list.items) {
    Step step;
    if (const auto* q = std::get_if<DrawQuad>(&item)) {
      if (!q->texture) continue;
      // A masked picture right over an opaque cover of the same place: one opaque texture.
      if (lastCopied && q->mask >= 0 && lastCopied->mask < 0 && sameQuadPlace(*lastCopied, *q) &&
          steps_.back().copy.angle == 0 && q->toScreen.d > 0 && q->toScreen.a > 0)
        if (SDL_Texture* both = coveredTexture(*lastCopied, *q, list)) {
          // The earlier step keeps its rectangles and only swaps its texture, so two copies become
          // one. Clearing lastCopied stops a third quad from being merged against a cover that
          // this step no longer shows.
          steps_.back().copy.texture = both;
          lastCopied = nullptr;
          continue;
        }
      const Affine2& m = q->toScreen;
      // The unit square's edges on the screen; a mirrored one is drawn from a mirrored copy.
      float w = std::hypot(m.a, m.b);
      double theta = std::atan2(m.b, m.a) * 180.0 / 3.14159265358979323846;
      double rad = theta * 3.14159265358979323846 / 180.0;
      float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
      // The second axis measured along the normal of the first, so its sign tells mirroring: with
      // a = 100, d = -50 and b = c = 0, h is -50 and the quad is drawn 50 high from a flipped
      // copy.
      float h = -m.c * s + m.d * c;
      bool mirrored = h < 0;
      Vec2 centre = m.apply({0.5f, 0.5f});
      float ah = std::abs(h);
      step.copy.texture = textureFor(*q, list, mirrored);
      int th = q->texture->height();
      // Source rows count from the bottom, SDL's from the top: in a texture 64 high, y = 0 with
      // height 16 starts at row 48.
      step.copy.src = {static_cast<int>(q->src.x), th - static_cast<int>(q->src.y + q->src.h),
                       static_cast<int>(q->src.w), static_cast<int>(q->src.h)};
      // In the flipped copy the same rows already start at src.y.
      if (mirrored) step.copy.src.y = static_cast<int>(q->src.y);
      // Placed around the centre, because SDL turns a copy about the middle of its destination.
      step.copy.dst = {centre.x - w * 0.5f, (screenH - centre.y) - ah * 0.5f, w, ah};
      // SDL turns clockwise, hence the minus. Tiny angles become exactly 0, which both the merge
      // test above and the plain copy in draw compare against.
      step.copy.angle = std::abs(theta) < 1e-3 ? 0.0 : -theta;
      if (!step.copy.texture) continue;
      lastCopied = q;
    } else if (const auto* f = std::get_if<DrawFill>(&item)) {
      step.kind = 1;
      step.fill.rect = {f->rect.x, screenH - (f->rect.y + f->rect.h), f->rect.w, f->rect.h};
      step.fill.color = {toByte(f->color.r), toByte(f->color.g), toByte(f->color.b),
                         toByte(f->color.a)};
    } else if (const auto* t = std::get_if<DrawText>(&item)) {
      step.kind = 2;
      step.text = *t;
    }
    // A fill or text in between means the last step is no longer a copy that a masked quad could
    // merge into.
    if (step.kind != 0) lastCopied = nullptr;
    steps_.push_back(step);
  }
}

// Equal texture sizes matter as much as equal placement: coveredTexture walks both pixel arrays
// with one index.
bool RawDrawer::sameQuadPlace(const DrawQuad& a, const DrawQuad& b) {
  const Affine2 &m = a.toScreen, &n = b.toScreen;
  return a.texture->width() == b.texture->width() && a.texture->height() == b.texture->height() &&
         m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty &&
         a.src.x == b.src.x && a.src.y == b.src.y && a.src.w == b.src.w && a.src.h == b.src.h;
}

// The cover where the mask cuts the picture away, the picture elsewhere; null unless both are
// opaque.
SDL_Texture* RawDrawer::coveredTexture(const DrawQuad& cover, const DrawQuad& quad,
                                       const DrawList& list) {
  std::vector<uint8_t> rgba = maskedBytes(quad, list);
  const std::vector<uint8_t>& under = cover.texture->rgba();
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // With the picture itself fully opaque, a zero alpha in rgba can only come from the mask. A
    // null return makes prepare add the quad as a separate step.
    if (under[i + 3] != 255 || quad.texture->rgba()[i + 3] != 255) return nullptr;
    if (rgba[i + 3] == 0) std::copy(&under[i], &under[i] + 4, &rgba[i]);
  }
  SDL_Texture* texture = nativeTexture(rgba, quad.texture->width(), quad.texture->height(), true,
                                       quad.texture->filterMode());
  if (texture) covered_.push_back(texture);
  return texture;
}

std::vector<uint8_t> RawDrawer::maskedBytes(const DrawQuad& quad, const DrawList& list) {
  const Texture& t = *quad.texture;
  const int w = t.width(), h = t.height();
  std::vector<uint8_t> rgba = t.rgba();
  if (quad.mask >= 0 && static_cast<size_t>(quad.mask) < list.masks.size()) {
    // The mask over the same texels (the game's mask spans its picture): alpha cut where covered.
    const DrawMask& mask = list.masks[static_cast<size_t>(quad.mask)];
    const Texture& mt = *mask.texture;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Nearest mask texel when the sizes differ: for a 256 wide picture under a 512 wide mask,
        // x = 100 reads column 200.
        int mx = x * mt.width() / w, my = y * mt.height() / h;
        uint8_t a = mt.rgba()[(static_cast<size_t>(my) * mt.width() + mx) * 4 + 3];
        if (a < 128) rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = 0;
      }
  }
  return rgba;
}

SDL_Texture* RawDrawer::nativeTexture(std::vector<uint8_t>& rgba, int w, int h, bool opaque,
                                      FilterMode filter) {
  // This surface borrows the bytes of rgba without copying them, so it must be freed before the
  // vector goes; the converted surface has its own pixels.
  SDL_Surface* src =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* native = src ? SDL_ConvertSurfaceFormat(src, nativeFormat(renderer_), 0) : nullptr;
  SDL_Texture* texture = native ? SDL_CreateTextureFromSurface(renderer_, native) : nullptr;
  if (texture) SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // The texture's own filter: scaled and turned copies are sampled as the game samples them.
  if (texture)
    SDL_SetTextureScaleMode(texture, filter == FilterMode::Point ? SDL_ScaleModeNearest
                                                                 : SDL_ScaleModeLinear);
  if (native) SDL_FreeSurface(native);
  if (src) SDL_FreeSurface(src);
  return texture;
}

// Textures and cached labels go before the renderer, and the surface last, since the software
// renderer draws into it.
RawDrawer::~RawDrawer() {
  for (auto& [key, t] : textures_) SDL_DestroyTexture(t);
  for (SDL_Texture* t : covered_) SDL_DestroyTexture(t);
  text_.reset();
  if (renderer_ && ownsRenderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// The quad's texture in the renderer's format, upside down when mirrored (a mirrored copy), its
// mask applied once.
SDL_Texture* RawDrawer::textureFor(const DrawQuad& quad, const DrawList& list, bool mirrored) {
  auto key = std::make_pair(quad.texture.get(), mirrored);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  const Texture& t = *quad.texture;
  const int w = t.width(), h = t.height();
  std::vector<uint8_t> rgba = maskedBytes(quad, list);
  // Swaps whole rows from the outside in; with an odd height the middle row stays.
  if (mirrored)
    for (int y = 0; y < h / 2; ++y)
      std::swap_ranges(rgba.begin() + static_cast<long>(y) * w * 4,
                       rgba.begin() + static_cast<long>(y + 1) * w * 4,
                       rgba.begin() + static_cast<long>(h - 1 - y) * w * 4);
  bool opaque = true;
  // A single texel below 255 makes the whole texture blend; otherwise it is copied without
  // blending.
  for (size_t i = 3; i < rgba.size(); i += 4) opaque = opaque && rgba[i] == 255;
  SDL_Texture* texture = nativeTexture(rgba, w, h, opaque, t.filterMode());
  // A failed creation is stored as null too, so later quads with this key are skipped without
  // another try.
  textures_[key] = texture;
  return texture;
}

void RawDrawer::draw() {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (const Step& s : steps_) {
    if (s.kind == 0) {
      if (s.copy.angle == 0)
        SDL_RenderCopyF(renderer_, s.copy.texture, &s.copy.src, &s.copy.dst);
      else
        SDL_RenderCopyExF(renderer_, s.copy.texture, &s.copy.src, &s.copy.dst, s.copy.angle,
                          nullptr, SDL_FLIP_NONE);
    } else if (s.kind == 1) {
      // This state affects fills only; copies use the blend mode set on their texture.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, s.fill.color.r, s.fill.color.g, s.fill.color.b,
                             s.fill.color.a);
      SDL_RenderFillRectF(renderer_, &s.fill.rect);
    } else if (const TextCache::Label* label = text_->get(s.text); label && label->texture) {
      // Centred across the rectangle and aligned to its top, on whole pixels: x = 10, width 60 and
      // a label 25 wide give 27.5, rounded to 28.
      SDL_FRect dst{std::round(s.text.rect.x + (s.text.rect.w - static_cast<float>(label->width)) * 0.5f),
                    std::round(static_cast<float>(list_.screenHeight) - (s.text.rect.y + s.text.rect.h)),
                    static_cast<float>(label->width), static_cast<float>(label->height)};
      SDL_RenderCopyF(renderer_, label->texture, nullptr, &dst);
    }
  }
  text_->endFrame();
}

}  // namespace rr::bench
