/*
 * While little of the goal is left, paints the covered mask pixels and a rim around them into a
 * texture, and pulses the renderer that shows it. onTick reads the progress, has trace repaint at
 * intervals and then sets the opacity. The first trace must come before the sprite, which is built
 * on the texture it creates. Leaving the range hides the renderer and resets the tick count, so
 * the next entry traces at once.
 */
#include "game/moments/last_gaps_script.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/displays.h"
#include "platform/draw/sprite.h"
#include "platform/draw/texture.h"
#include "platform/scene/registry.h"

namespace rr {

namespace {

constexpr int kRim = 2;  // mask pixels of glow around each covered pixel
constexpr Color kGap{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color kRimColor{1.0f, 0.55f, 0.1f, 0.8f};
constexpr float kPi = 3.14159265f;

}  // namespace

void LastGapsScript::describe(ComponentInfo& info) {
  info.field("SCRIPT_COCKROACH", &LastGapsScript::SCRIPT_COCKROACH)
      .field("RENDERER_GAPS", &LastGapsScript::RENDERER_GAPS)
      .field("SHARE_LEFT", &LastGapsScript::SHARE_LEFT)
      .field("REFRESH_TICKS", &LastGapsScript::REFRESH_TICKS)
      .field("PULSE_TICKS", &LastGapsScript::PULSE_TICKS);
}

void LastGapsScript::onStart() {
  if (SpriteRenderer* r = RENDERER_GAPS.get()) r->setEnabled(false);
}

void LastGapsScript::onTick() {
  SpriteRenderer* renderer = RENDERER_GAPS.get();
  const CockroachScript* roach = SCRIPT_COCKROACH.get();
  if (!renderer || !roach) return;
  const field::RevealProgress mask = field::revealProgress(*roach);
  int64_t goal = mask.goal;
  // With a goal of 1000 and SHARE_LEFT 0.05, 951 uncovered leaves 49 and shows the gaps, while 949
  // leaves 51 and does not. A goal already reached shows nothing.
  bool near = goal > 0 && mask.uncovered < goal &&
              static_cast<double>(goal - mask.uncovered) < SHARE_LEFT * static_cast<double>(goal) &&
              !mask.pixels->empty();
  if (!near) {
    renderer->setEnabled(false);
    ticks_ = 0;
    return;
  }
  if (ticks_ % std::max(REFRESH_TICKS, 1) == 0) trace(mask);
  if (texture_ && !renderer->sprite()) {
    renderer->setSprite(Sprite::create(texture_,
                                       {0, 0, static_cast<float>(texture_->width()),
                                        static_cast<float>(texture_->height())},
                                       {0.5f, 0.5f}, 1.0f));
    // The sprite has one unit per mask pixel, so a mask 128 pixels wide over a 512 wide picture is
    // scaled by 4.
    float scale = static_cast<float>(mask.spriteW) / static_cast<float>(mask.pixelsW);
    renderer->object().setLocalScale({scale, scale, 1});
  }
  float phase = static_cast<float>(ticks_ % std::max(PULSE_TICKS, 1)) / std::max(PULSE_TICKS, 1);
  // Opacity swings between 0.35 and 1, never fully out: with PULSE_TICKS 40 it peaks at tick 10
  // and is lowest at tick 30.
  renderer->setColor({1, 1, 1, 0.35f + 0.65f * (0.5f + 0.5f * std::sin(2 * kPi * phase))});
  renderer->setEnabled(true);
  ++ticks_;
}

void LastGapsScript::trace(const field::RevealProgress& mask) {
  const int w = mask.pixelsW, h = mask.pixelsH;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  const std::vector<Color>& maskPixels = *mask.pixels;
  // Guards the indexing below; on a mismatch the last traced texture stays as it was.
  if (maskPixels.size() != n) return;
  covered_.assign(n, 0);
  for (size_t i = 0; i < n; ++i) covered_[i] = maskPixels[i].a < 0.5f ? 1 : 0;
  // The rim: covered pixels grown by kRim along rows, then along columns.
  std::vector<uint8_t> rows(n, 0), grown(n, 0);
  // Two passes make a square: a covered pixel at (10, 10) marks x 8 to 12 in its row, then each of
  // those marks y 8 to 12. Separate buffers keep grown pixels from growing again.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (covered_[static_cast<size_t>(y * w + x)])
        for (int dx = std::max(0, x - kRim); dx <= std::min(w - 1, x + kRim); ++dx)
          rows[static_cast<size_t>(y * w + dx)] = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rows[static_cast<size_t>(y * w + x)])
        for (int dy = std::max(0, y - kRim); dy <= std::min(h - 1, y + kRim); ++dy)
          grown[static_cast<size_t>(dy * w + x)] = 1;
  pixels_.assign(n, Color{});
  for (size_t i = 0; i < n; ++i) {
    if (covered_[i])
      pixels_[i] = kGap;
    else if (grown[i])
      pixels_[i] = kRimColor;
  }
  if (!texture_ || texture_->width() != w || texture_->height() != h) {
    texture_ = std::make_shared<Texture>(w, h);
    texture_->setWrapMode(WrapMode::Clamp);
    texture_->setFilterMode(FilterMode::Point);
  }
  texture_->setPixels(pixels_);
  texture_->apply();
}

}  // namespace rr
