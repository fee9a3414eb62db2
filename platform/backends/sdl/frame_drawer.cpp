/*
 * Draws a frame's list in order: the clear colour, then quads, fills and labels, each over those
 * before it. Texture changes are gathered at the start, and the caches are pruned at the end. A
 * quad gets a plain or masked texture and goes to drawTextured, which cuts it up where its source
 * leaves the texture and draws each piece as a rectangle copy if it can, otherwise as triangles.
 * Positions have y up; they are turned to SDL's y down with the screen height that draw stores
 * first, so the other drawing methods rely on draw having set it.
 */
#include "platform/backends/sdl/frame_drawer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace rr {

namespace {

Uint8 toByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color toSdl(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// One piece of a quad along one axis: the part [u0, u1] of the unit square shows texels
// [t0, t1] of the texture (y up). Several pieces when the source rectangle leaves the texture.
struct Span {
  float u0, u1, t0, t1;
};

// A source that touches more repeats than this along one axis is clamped instead, which bounds the
// pieces made for one quad.
constexpr int kMaxRepeats = 64;

// Cuts the source interval s0 to s0 + len, in texels, at the texture's edges and gives each part
// its share of the quad. With Repeat, s0 = -2, len = 8 and size 4 give texels 2 to 4 over u 0 to
// 0.25, 0 to 4 over 0.25 to 0.75, and 0 to 2 over 0.75 to 1. An empty result, as for a zero length
// or a value that is not finite, means that nothing is drawn.
std::vector<Span> splitAxis(float s0, float len, int size, WrapMode wrap) {
  std::vector<Span> out;
  if (size <= 0 || len == 0 || !std::isfinite(s0) || !std::isfinite(len)) return out;
  bool reversed = len < 0;
  // A negative length reads the texture backwards. The interval is made positive and each u
  // becomes 1 - u, so t still rises while u falls, which mirrors the piece.
  if (reversed) {
    s0 += len;
    len = -len;
  }
  float s1 = s0 + len;
  auto add = [&](float a, float b, float t0, float t1) {
    float u0 = (a - s0) / len, u1 = (b - s0) / len;
    if (reversed) {
      u0 = 1 - u0;
      u1 = 1 - u1;
    }
    out.push_back({u0, u1, t0, t1});
  };
  float n = static_cast<float>(size);
  if (s0 >= 0 && s1 <= n) {
    add(s0, s1, s0, s1);
    return out;
  }
  if (wrap == WrapMode::Repeat) {
    float first = std::floor(s0 / n), last = std::ceil(s1 / n);
    if (last - first <= kMaxRepeats) {
      for (float k = first; k < last; ++k) {
        float a = std::max(s0, k * n), b = std::min(s1, (k + 1) * n);
        if (b > a) add(a, b, a - k * n, b - k * n);
      }
      return out;
    }
  }
  // Clamp: outside the texture the edge texel is stretched.
  if (s0 < 0) add(s0, std::min(s1, 0.0f), 0, 1);
  float a = std::max(s0, 0.0f), b = std::min(s1, n);
  if (b > a) add(a, b, a, b);
  // The max covers a source wholly past the edge: from 10 to 12 in a texture of 8, the texel from
  // 7 to 8 fills the whole quad.
  if (s1 > n) add(std::max(s0, n), s1, n - 1, n);
  return out;
}

bool integral(float v) { return v == std::floor(v); }

struct Placement {
  SDL_FRect dst;
  double angle;  // degrees clockwise on the screen, about the centre of dst
  SDL_RendererFlip flip;
};

// A texture rectangle placed by its lower-left corner and its two edges (screen, y up) as an SDL
// copy: a rectangle turned about its centre, mirrored first. Nullopt for a sheared placement.
// Turns within a hair of a quarter are snapped, so that they take SDL's exact quarter-turn path.
std::optional<Placement> placeRect(Vec2 origin, Vec2 alongU, Vec2 alongV, float screenH) {
  float w = std::sqrt(alongU.x * alongU.x + alongU.y * alongU.y);
  // Written as a negation so that NaN is refused along with zero.
  if (!(w > 0) || !std::isfinite(w)) return std::nullopt;
  double theta = std::atan2(alongU.y, alongU.x) * 180.0 / 3.14159265358979323846;
  double quarter = std::round(theta / 90.0) * 90.0;
  if (std::abs(theta - quarter) < 1e-3) theta = quarter;
  double rad = theta * 3.14159265358979323846 / 180.0;
  float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  if (theta == quarter) {  // exact values for the quarter turns
    c = std::round(c);
    s = std::round(s);
  }
  // Splits alongV into its part across the turned alongU, which is h, and its part along it, which
  // is the shear. Upright edges (10, 0) and (0, 5) give h = 5 and shear 0; with (0, -5) h is -5
  // and the picture is flipped.
  float h = -alongV.x * s + alongV.y * c;  // signed: negative when the picture is upside down
  float shear = alongV.x * c + alongV.y * s;
  if (!(std::abs(h) > 0) || std::abs(shear) > 1e-4f * std::max(w, std::abs(h))) return std::nullopt;
  int flip = h < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  // Edges (-10, 0) and (0, 5) have theta 180 and h = -5, so flip is vertical; the XOR leaves only
  // the horizontal flip, a plain mirroring with no turn.
  if (std::abs(theta) == 180.0) {  // a half turn is both mirrorings
    theta = 0;
    flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  }
  Vec2 centre = origin + alongU * 0.5f + alongV * 0.5f;
  float ah = std::abs(h);
  // SDL turns a copy about the centre of dst, so dst is the unturned rectangle round the same
  // centre. The angle changes sign because theta runs anticlockwise and SDL's angle clockwise.
  SDL_FRect dst{centre.x - w * 0.5f, (screenH - centre.y) - ah * 0.5f, w, ah};
  return Placement{dst, theta == 0 ? 0.0 : -theta, static_cast<SDL_RendererFlip>(flip)};
}

}  // namespace

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, const std::filesystem::path& fontFile, Log& log)
    : renderer_(renderer),
      textures_(renderer, changes_, uploads_),
      masks_(renderer, changes_, uploads_),
      text_(renderer, fontFile, log) {}

void FrameDrawer::draw(const DrawList& list) {
  // Starts the count afresh, so that uploads() tells of this draw alone.
  uploads_.reset();
  screenH_ = static_cast<float>(list.screenHeight);
  // Every texture of the frame hands over its changes once, before anything uses them.
  for (const DrawItem& item : list.items)
    if (const auto* q = std::get_if<DrawQuad>(&item); q && q->texture) changes_.sync(q->texture);
  for (const DrawMask& m : list.masks)
    if (m.texture) changes_.sync(m.texture);

  SDL_Color clear = toSdl(list.clear);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  for (size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    if (const auto* q = std::get_if<DrawQuad>(&item)) {
      const auto* next =
          i + 1 < list.items.size() ? std::get_if<DrawQuad>(&list.items[i + 1]) : nullptr;
      // When the two are merged, the second is already on the screen and must be skipped.
      // Otherwise only the first is drawn here, and the next round may try the second as a cover
      // itself.
      if (next && drawCovered(*q, *next, list))
        ++i;
      else
        drawQuad(*q, list);
    } else if (const auto* f = std::get_if<DrawFill>(&item))
      drawFill(*f);
    else if (const auto* t = std::get_if<DrawText>(&item))
      drawText(*t);
  }
  textures_.prune();
  masks_.prune();
  changes_.prune();
  text_.endFrame();
}

// A negative mask index means no mask. An index past the list, or an empty mask, draws nothing
// rather than the bare picture. Composites pass null for the mirrored copy, since textures_ makes
// that only from the plain texture.
void FrameDrawer::drawQuad(const DrawQuad& quad, const DrawList& list) {
  if (!quad.texture || quad.texture->width() <= 0 || quad.texture->height() <= 0) return;
  SDL_Texture* texture = nullptr;
  if (quad.mask >= 0) {
    if (static_cast<size_t>(quad.mask) >= list.masks.size()) return;
    const DrawMask& mask = list.masks[quad.mask];
    if (!mask.texture || mask.texture->width() <= 0 || mask.texture->height() <= 0) return;
    texture = masks_.composite(quad, mask);
    if (texture) drawTextured(texture, *quad.texture, quad, nullptr);
  } else {
    texture = textures_.get(quad.texture);
    if (texture) drawTextured(texture, *quad.texture, quad, &quad.texture);
  }
}

// Merging two layers gives the same picture only if they share size, source and transform, have no
// tint, and need no scaling, turning or wrapping. On false nothing has been drawn, and the caller
// goes on with separate quads.
bool FrameDrawer::drawCovered(const DrawQuad& cover, const DrawQuad& quad, const DrawList& list) {
  if (quad.mask < 0 || static_cast<size_t>(quad.mask) >= list.masks.size() || cover.mask >= 0)
    return false;
  const DrawMask& mask = list.masks[static_cast<size_t>(quad.mask)];
  if (!mask.texture || mask.texture->width() <= 0 || mask.texture->height() <= 0) return false;
  if (!cover.texture || !quad.texture) return false;
  const int w = quad.texture->width(), h = quad.texture->height();
  if (w <= 0 || h <= 0 || cover.texture->width() != w || cover.texture->height() != h) return false;
  auto white = [](const Color& c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; };
  if (!white(cover.tint) || !white(quad.tint)) return false;
  const Affine2& m = quad.toScreen;
  const Affine2& n = cover.toScreen;
  // Compared exactly: transforms that differ even by rounding are left as two draws.
  if (m.a != n.a || m.b != n.b || m.c != n.c || m.d != n.d || m.tx != n.tx || m.ty != n.ty)
    return false;
  const RectF& s = quad.src;
  const RectF& t = cover.src;
  if (s.x != t.x || s.y != t.y || s.w != t.w || s.h != t.h) return false;
  if (!(s.w > 0) || !(s.h > 0) || !integral(s.x) || !integral(s.y) || !integral(s.w) ||
      !integral(s.h) || s.x < 0 || s.y < 0 || s.x + s.w > static_cast<float>(w) ||
      s.y + s.h > static_cast<float>(h))
    return false;
  // Upright, one texel a screen pixel, on whole pixels: no filtering that could mix the layers.
  std::optional<Placement> place = placeRect(m.apply({0, 0}), {m.a, m.b}, {m.c, m.d}, screenH_);
  if (!place || place->angle != 0 || place->flip != SDL_FLIP_NONE || place->dst.w != s.w ||
      place->dst.h != s.h || !integral(place->dst.x) || !integral(place->dst.y))
    return false;
  SDL_Texture* texture = masks_.compositeOver(cover, quad, mask);
  if (!texture) return false;
  drawTextured(texture, *quad.texture, quad, nullptr);
  return true;
}

// Draws each piece along x with each piece along y, so 3 by 2 pieces make 6 draws. Pieces are
// placed through the quad's own transform, so that neighbours meet at the same edge.
void FrameDrawer::drawTextured(SDL_Texture* texture, const Texture& source, const DrawQuad& quad,
                               const std::shared_ptr<Texture>* mirrorable) {
  const Affine2& m = quad.toScreen;
  const int tw = source.width(), th = source.height();
  SDL_Color tint = toSdl(quad.tint);
  if (tint.a == 0) return;
  std::vector<Span> xs = splitAxis(quad.src.x, quad.src.w, tw, source.wrapMode());
  std::vector<Span> ys = splitAxis(quad.src.y, quad.src.h, th, source.wrapMode());

  for (const Span& sx : xs) {
    for (const Span& sy : ys) {
      Vec2 origin = m.apply({sx.u0, sy.u0});
      float du = sx.u1 - sx.u0, dv = sy.u1 - sy.u0;
      Vec2 alongU{m.a * du, m.b * du}, alongV{m.c * dv, m.d * dv};
      std::optional<Placement> place;
      // A copy takes its source in whole texels, so a piece with a fractional bound goes to the
      // triangles below.
      if (integral(sx.t0) && integral(sx.t1) && integral(sy.t0) && integral(sy.t1))
        place = placeRect(origin, alongU, alongV, screenH_);
      if (place) {
        // A rectangle, turned and mirrored as need be: a copy, which keeps the texture's filter.
        int tx0 = static_cast<int>(sx.t0), tx1 = static_cast<int>(sx.t1);
        int ty0 = static_cast<int>(sy.t0), ty1 = static_cast<int>(sy.t1);
        // Texture rows run from the top while t counts from the bottom: in a height of 16, t from
        // 2 to 6 is the 4 rows from row 10.
        SDL_Rect src{tx0, th - ty1, tx1 - tx0, ty1 - ty0};
        if (src.w <= 0 || src.h <= 0) continue;
        SDL_Texture* drawn = texture;
        SDL_RendererFlip flip = place->flip;
        if (flip == SDL_FLIP_VERTICAL && mirrorable) {
          // Drawn upside down: the mirrored copy, whose rows are already the other way up.
          if (SDL_Texture* m = textures_.get(*mirrorable, true)) {
            drawn = m;
            // Row r of the picture is row th - 1 - r of the mirrored copy, so rows 10 to 13 of 16
            // lie at 5 down to 2, starting at ty0.
            src.y = ty0;
            flip = SDL_FLIP_NONE;
          }
        }
        // The modulation stays on a cached texture, so each draw has to set it, even for white.
        SDL_SetTextureColorMod(drawn, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(drawn, tint.a);
        // An opaque texture comes with blending off, and its tint's alpha would then have no
        // effect.
        if (tint.a != 255) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
        if (flip == SDL_FLIP_NONE && place->angle == 0)
          SDL_RenderCopyF(renderer_, drawn, &src, &place->dst);
        else
          SDL_RenderCopyExF(renderer_, drawn, &src, &place->dst, place->angle, nullptr, flip);
        continue;
      }
      // Sheared, or a fraction of a texel: textured triangles.
      Vec2 p10 = m.apply({sx.u1, sy.u0}), p11 = m.apply({sx.u1, sy.u1}),
           p01 = m.apply({sx.u0, sy.u1});
      auto vertex = [&](Vec2 p, float tx, float ty) {
        return SDL_Vertex{{p.x, screenH_ - p.y}, tint,
                          {tx / static_cast<float>(tw), 1.0f - ty / static_cast<float>(th)}};
      };
      SDL_Vertex v[4] = {vertex(origin, sx.t0, sy.t0), vertex(p10, sx.t1, sy.t0),
                         vertex(p11, sx.t1, sy.t1), vertex(p01, sx.t0, sy.t1)};
      // Two triangles that share the diagonal from the origin to the opposite corner.
      const int indices[6] = {0, 1, 2, 0, 2, 3};
      // The tint is in the vertices here; modulation left by an earlier copy would multiply it a
      // second time.
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
    }
  }
}

void FrameDrawer::drawFill(const DrawFill& fill) {
  SDL_Color c = toSdl(fill.color);
  if (c.a == 0 || fill.rect.w <= 0 || fill.rect.h <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // SDL wants the top edge, which is y + h with y up: on a screen 600 high, y = 100 and h = 50
  // give 450.
  SDL_FRect r{fill.rect.x, screenH_ - (fill.rect.y + fill.rect.h), fill.rect.w, fill.rect.h};
  SDL_RenderFillRectF(renderer_, &r);
}

void FrameDrawer::drawText(const DrawText& text) {
  SDL_Color c = toSdl(text.color);
  if (c.a == 0) return;
  const TextCache::Label* label = text_.get(text);
  if (!label || !label->texture) return;
  float w = static_cast<float>(label->width), h = static_cast<float>(label->height);
  // Centred unless the alignment says otherwise. A label wider than its rectangle sticks out
  // evenly: 100 pixels in 80 start 10 to the left.
  float x = text.rect.x + (text.rect.w - w) * 0.5f;
  if (text.align == TextAlign::Left) x = text.rect.x;
  if (text.align == TextAlign::Right) x = text.rect.x + text.rect.w - w;
  // Vertically centred in the label's rectangle; whole pixels keep the glyphs sharp.
  float top = screenH_ - (text.rect.y + text.rect.h) + (text.rect.h - h) * 0.5f;
  SDL_FRect dst{std::round(x), std::round(top), w, h};
  SDL_SetTextureColorMod(label->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(label->texture, c.a);
  SDL_RenderCopyF(renderer_, label->texture, nullptr, &dst);
}

}  // namespace rr
