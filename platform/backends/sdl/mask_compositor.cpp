#include "platform/backends/sdl/mask_compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rr {

struct MaskCompositor::Entry {
  std::weak_ptr<Texture> picture;
  std::weak_ptr<Texture> mask;
  std::weak_ptr<Texture> cover;  // the cover it is composed over, if any
  bool overCover = false;
  bool opaque = false;  // picture and cover have no see-through texel (composed over a cover)
  uint64_t pictureConsumer = 0;
  uint64_t maskConsumer = 0;
  uint64_t coverConsumer = 0;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Picture texel (y up) to mask texel (y up), and what it was made from.
  Affine2 toMask;
  bool visible = false;  // toMask is valid
  RectF src;             // the picture's drawn rectangle, texels
  RectF maskSrc;
  float cutoff = -1;
  bool built = false;
};

namespace {

bool sameMap(const Affine2& p, const Affine2& q) {
  return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}
bool sameRect(const RectF& p, const RectF& q) {
  return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
}

// Unit square to a texel rectangle (y up).
Affine2 unitToTexels(const RectF& r) { return {r.w, 0, 0, r.h, r.x, r.y}; }

RectI clipTo(RectI r, int w, int h) {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest alpha byte that counts as opaque enough.
int thresholdByte(float cutoff) {
  for (int a = 0; a < 256; ++a)
    if (static_cast<float>(a) / 255.0f >= cutoff) return a;
  return 256;  // nothing passes
}

}  // namespace

MaskCompositor::MaskCompositor(SDL_Renderer* renderer, TextureChanges& changes,
                               UploadStats& stats)
    : renderer_(renderer), changes_(changes), stats_(stats) {}

MaskCompositor::~MaskCompositor() {
  for (auto& [key, e] : entries_) {
    if (e->texture) SDL_DestroyTexture(e->texture);
    changes_.dropConsumer(e->pictureConsumer);
    changes_.dropConsumer(e->maskConsumer);
    if (e->overCover) changes_.dropConsumer(e->coverConsumer);
  }
}

SDL_Texture* MaskCompositor::composite(const DrawQuad& quad, const DrawMask& mask) {
  return update(quad, mask, nullptr);
}

SDL_Texture* MaskCompositor::compositeOver(const DrawQuad& cover, const DrawQuad& quad,
                                           const DrawMask& mask) {
  return update(quad, mask, &cover);
}

SDL_Texture* MaskCompositor::update(const DrawQuad& quad, const DrawMask& mask,
                                    const DrawQuad* cover) {
  const Texture& picture = *quad.texture;
  const Texture& maskTex = *mask.texture;
  auto& slot = entries_[{picture.uid(), maskTex.uid(), cover ? cover->texture->uid() : 0}];
  if (!slot) {
    slot = std::make_unique<Entry>();
    slot->picture = quad.texture;
    slot->mask = mask.texture;
    slot->pictureConsumer = changes_.newConsumer();
    slot->maskConsumer = changes_.newConsumer();
    if (cover) {
      slot->cover = cover->texture;
      slot->overCover = true;
      slot->coverConsumer = changes_.newConsumer();
    }
  }
  Entry& e = *slot;
  RectList pictureDirty = changes_.take(picture, e.pictureConsumer);
  RectList maskDirty = changes_.take(maskTex, e.maskConsumer);
  RectList coverDirty;
  if (cover) coverDirty = changes_.take(*cover->texture, e.coverConsumer);

  bool rebuild = !e.built;
  if (!e.texture || e.width != picture.width() || e.height != picture.height()) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.width = picture.width();
    e.height = picture.height();
    e.texture = cover ? createRgbaTexture(renderer_, e.width, e.height, nativeFormat(renderer_))
                      : createRgbaTexture(renderer_, e.width, e.height);
    if (cover && e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
    e.rgba.assign(static_cast<size_t>(e.width) * e.height * 4, 0);
    rebuild = true;
  }
  if (!e.texture) return nullptr;
  if (cover && (rebuild || !pictureDirty.empty() || !coverDirty.empty())) {
    const Texture& c = *cover->texture;
    const RectI whole{0, 0, e.width, e.height};
    e.opaque = c.width() == e.width && c.height() == e.height &&
               rectOpaque(picture.rgba().data(), e.width, whole) &&
               rectOpaque(c.rgba().data(), e.width, whole);
    // A cover or picture that changes lays its changes down again.
    for (const RectI& r : coverDirty.rects()) pictureDirty.add(r);
  }
  if (cover && !e.opaque) {
    e.built = false;  // composed whole once both are opaque again
    return nullptr;
  }

  // Picture texel -> unit square -> screen -> mask's unit square -> mask texel.
  Affine2 toMask;
  bool visible = false;
  Affine2 fromPicture, screenToMask;
  if (quad.src.w != 0 && quad.src.h != 0 && unitToTexels(quad.src).inverse(fromPicture) &&
      mask.toScreen.inverse(screenToMask)) {
    toMask = unitToTexels(mask.src) * screenToMask * quad.toScreen * fromPicture;
    visible = std::isfinite(toMask.a) && std::isfinite(toMask.d) && std::isfinite(toMask.tx) &&
              std::isfinite(toMask.ty) && toMask.determinant() != 0;
  }
  if (visible != e.visible || !sameMap(toMask, e.toMask) || !sameRect(quad.src, e.src) ||
      !sameRect(mask.src, e.maskSrc) || mask.cutoff != e.cutoff)
    rebuild = true;
  e.toMask = toMask;
  e.visible = visible;
  e.src = quad.src;
  e.maskSrc = mask.src;
  e.cutoff = mask.cutoff;

  // Each changed rectangle of the mask, mapped onto the picture, is composed and uploaded on its
  // own, merged only with those it overlaps.
  RectList regions;
  if (rebuild) {
    regions = RectI{0, 0, e.width, e.height};
  } else {
    regions = pictureDirty;
    Affine2 fromMask;
    if (!maskDirty.empty() && visible && toMask.inverse(fromMask)) {
      for (const RectI& md : maskDirty.rects()) {
        // The mask's changed texels, y up, mapped back onto the picture.
        float y0 = static_cast<float>(maskTex.height() - md.y - md.h);
        float y1 = static_cast<float>(maskTex.height() - md.y);
        float x0 = static_cast<float>(md.x), x1 = static_cast<float>(md.x + md.w);
        Vec2 c[4] = {fromMask.apply({x0, y0}), fromMask.apply({x1, y0}), fromMask.apply({x0, y1}),
                     fromMask.apply({x1, y1})};
        float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (const Vec2& p : c) {
          minX = std::min(minX, p.x);
          maxX = std::max(maxX, p.x);
          minY = std::min(minY, p.y);
          maxY = std::max(maxY, p.y);
        }
        // One texel of margin for rounding at the edges; then to top-down rows.
        int px0 = static_cast<int>(std::floor(minX)) - 1, px1 = static_cast<int>(std::ceil(maxX)) + 1;
        int py0 = static_cast<int>(std::floor(minY)) - 1, py1 = static_cast<int>(std::ceil(maxY)) + 1;
        RectI mapped{px0, e.height - py1, px1 - px0, py1 - py0};
        regions.add(clipTo(mapped, e.width, e.height));
      }
    }
  }
  regions.clip(e.width, e.height);
  for (const RectI& region : regions.rects()) {
    compose(e, picture, maskTex, region);
    if (cover) laySomeCover(e, *cover->texture, region);
    uploadRect(e.texture, e.rgba.data(), e.width, e.height, region, stats_);
  }
  e.built = true;
  applyFilter(e.texture, picture.filterMode());
  return e.texture;
}

void MaskCompositor::compose(Entry& e, const Texture& picture, const Texture& mask, RectI region) {
  const std::vector<uint8_t>& src = picture.rgba();
  const std::vector<uint8_t>& m = mask.rgba();
  const int mw = mask.width(), mh = mask.height();
  const int threshold = thresholdByte(e.cutoff);
  // Mask texels outside the mask's own rectangle do not count: nothing is masked in there.
  const float mx0 = std::max(e.maskSrc.x, 0.0f), my0 = std::max(e.maskSrc.y, 0.0f);
  const float mx1 = std::min(e.maskSrc.x + e.maskSrc.w, static_cast<float>(mw));
  const float my1 = std::min(e.maskSrc.y + e.maskSrc.h, static_cast<float>(mh));
  const Affine2& t = e.toMask;
  if (t.b == 0 && t.c == 0) {
    // Not turned: a texel's mask column follows from its column alone and its mask row from its
    // row alone, so each is worked out once. The same sums as below give the same texels.
    columns_.resize(static_cast<size_t>(region.w));
    const float firstRow = static_cast<float>(e.height - 1 - region.y) + 0.5f;
    for (int i = 0; i < region.w; ++i) {
      Vec2 p = t.apply({static_cast<float>(region.x + i) + 0.5f, firstRow});
      columns_[static_cast<size_t>(i)] = p.x >= mx0 && p.x < mx1 ? static_cast<int>(p.x) : -1;
    }
    for (int row = region.y; row < region.y + region.h; ++row) {
      float cy = static_cast<float>(e.height - 1 - row) + 0.5f;
      Vec2 p = t.apply({static_cast<float>(region.x) + 0.5f, cy});
      const bool rowShows = e.visible && p.y >= my0 && p.y < my1;
      const uint8_t* maskRow =
          rowShows ? &m[static_cast<size_t>(mh - 1 - static_cast<int>(p.y)) * mw * 4] : nullptr;
      const size_t first = (static_cast<size_t>(row) * e.width + region.x) * 4;
      std::memcpy(&e.rgba[first], &src[first], static_cast<size_t>(region.w) * 4);
      uint8_t* out = &e.rgba[first + 3];
      if (!maskRow) {
        for (int i = 0; i < region.w; ++i) out[i * 4] = 0;
        continue;
      }
      for (int i = 0; i < region.w; ++i) {
        int mx = columns_[static_cast<size_t>(i)];
        if (mx < 0 || maskRow[static_cast<size_t>(mx) * 4 + 3] < threshold) out[i * 4] = 0;
      }
    }
    return;
  }
  for (int row = region.y; row < region.y + region.h; ++row) {
    float cy = static_cast<float>(e.height - 1 - row) + 0.5f;  // texel centre, y up
    size_t at = (static_cast<size_t>(row) * e.width + region.x) * 4;
    for (int col = region.x; col < region.x + region.w; ++col, at += 4) {
      // Each texel on its own (no running sums), so a partial update equals a full one.
      Vec2 p = t.apply({static_cast<float>(col) + 0.5f, cy});
      bool show = false;
      if (e.visible && p.x >= mx0 && p.x < mx1 && p.y >= my0 && p.y < my1) {
        int mx = static_cast<int>(p.x), my = static_cast<int>(p.y);
        show = m[(static_cast<size_t>(mh - 1 - my) * mw + mx) * 4 + 3] >= threshold;
      }
      e.rgba[at] = src[at];
      e.rgba[at + 1] = src[at + 1];
      e.rgba[at + 2] = src[at + 2];
      e.rgba[at + 3] = show ? src[at + 3] : 0;
    }
  }
}

void MaskCompositor::laySomeCover(Entry& e, const Texture& cover, RectI region) {
  // Where the composed picture is cut away, the cover's texel; the rest keeps the picture's.
  const std::vector<uint8_t>& c = cover.rgba();
  for (int row = region.y; row < region.y + region.h; ++row) {
    size_t at = (static_cast<size_t>(row) * e.width + region.x) * 4;
    for (int i = 0; i < region.w; ++i, at += 4)
      if (e.rgba[at + 3] == 0) std::memcpy(&e.rgba[at], &c[at], 4);
  }
}

void MaskCompositor::prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = *it->second;
    if (e.picture.expired() || e.mask.expired() || (e.overCover && e.cover.expired())) {
      if (e.texture) SDL_DestroyTexture(e.texture);
      changes_.dropConsumer(e.pictureConsumer);
      changes_.dropConsumer(e.maskConsumer);
      if (e.overCover) changes_.dropConsumer(e.coverConsumer);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rr
