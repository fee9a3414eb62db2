// The reveal mask over the hidden picture: its set-up, the brush stamp of PointMask, the stage
// clear at the target share, and the loader of the stored photo.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "game/field/play_field.h"
#include "game/player/cockroach_script.h"
#include "game/player/cursor_conversion.h"
#include "platform/draw/displays.h"
#include "platform/core/log.h"
#include "platform/draw/pictures.h"
#include "platform/ui/ui.h"
#include "platform/scene/context.h"
#include "platform/services/routine.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"

namespace rr {

namespace {

constexpr int kBrushSide = 32;
constexpr Color kCovered{0, 0, 0, 0};

// Mask pixel of a cursor coordinate: truncated toward zero. Coordinates far outside the mask (or
// not numbers at all) land on a pixel from which the brush reaches nothing.
int maskPixel(float pixels, float units, float cursor) {
  float p = pixels / units * (cursor + units * 0.5f);
  constexpr float kFar = 1.0e9f;
  if (!(p > -kFar)) return static_cast<int>(-kFar);
  if (!(p < kFar)) return static_cast<int>(kFar);
  return static_cast<int>(p);
}

struct StageRow {
  const char* nextScene;
  const char* status;
  int32_t stage;  // the controller's stage operation that unlocks and starts it
};

// Clearing a stage unlocks and starts the stage that NEXT_SCENE names.
constexpr StageRow kStageRows[] = {
    {"STAGE1", "STAGE 1", 1}, {"STAGE2", "STAGE 2", 2}, {"STAGE3", "STAGE 3", 3},
    {"STAGE4", "STAGE 4", 4}, {"STAGE5", "STAGE 5", 5}, {"STAGE6", "STAGE 6", 6},
};

}  // namespace

std::optional<Vec2> fieldToCursor(const RectTransform* canvas, const RectTransform* touchArea,
                                  int screenW, int screenH, Vec2 field) {
  if (!canvas || !touchArea) return std::nullopt;
  RectF c = canvas->rect();
  if (!(c.w > 0) || !(c.h > 0)) return std::nullopt;
  float sw = static_cast<float>(screenW), sh = static_cast<float>(screenH);
  Vec2 screen{sw / c.w * (field.x + c.w * 0.5f), sh / c.h * (field.y + c.h * 0.5f)};
  Vec2 local;
  if (!ui::screenPointToLocal(*touchArea, screen, local)) return std::nullopt;
  return local;
}

void CockroachScript::setUpMask() {
  buildMask();
  // The hidden picture does not depend on the mask: the stored photo comes even without one.
  if (intMode == 1) context().routines().start(object(), LoadPhoto());
}

void CockroachScript::buildMask() {
  // The target is computed in 32-bit arithmetic; a mask whose pixel count times 90 does not fit
  // is refused rather than wrapping into a nonsense target.
  int64_t pixels = static_cast<int64_t>(BG_PIXELS_W) * BG_PIXELS_H;
  if (BG_PIXELS_W <= 0 || BG_PIXELS_H <= 0 || pixels * 90 > std::numeric_limits<int32_t>::max() ||
      BG_SPRITE_W <= 0 || BG_SPRITE_H <= 0) {
    context().log().write("CockroachScript: reveal mask size " + std::to_string(BG_PIXELS_W) + "x" +
                         std::to_string(BG_PIXELS_H) + " over " + std::to_string(BG_SPRITE_W) +
                         "x" + std::to_string(BG_SPRITE_H) + " units is out of range; no mask");
    return;
  }

  intTarget = 0;
  intMaxTarget = BG_PIXELS_W * BG_PIXELS_H * 90 / 100;

  COLOR_BG_PIXELs.assign(static_cast<size_t>(pixels), kCovered);
  COLOR_BG_POINTs.assign(kBrushSide * kBrushSide, kCovered);
  if (TEXTURE_BG_POINT)
    for (int r = 0; r < kBrushSide; ++r)
      for (int c = 0; c < kBrushSide; ++c)
        COLOR_BG_POINTs[static_cast<size_t>(r * kBrushSide + c)] = TEXTURE_BG_POINT->getPixel(c, r);

  textureBGPixels = std::make_shared<Texture>(BG_PIXELS_W, BG_PIXELS_H);
  textureBGPixels->setWrapMode(WrapMode::Clamp);
  textureBGPixels->setFilterMode(FilterMode::Point);
  textureBGPixels->setPixels(COLOR_BG_PIXELs);
  textureBGPixels->apply();

  if (BG_MASK) {
    BG_MASK->setSprite(Sprite::create(textureBGPixels,
                                      {0, 0, static_cast<float>(BG_PIXELS_W),
                                       static_cast<float>(BG_PIXELS_H)},
                                      {0.5f, 0.5f}, 1.0f));
    float scale = static_cast<float>(BG_SPRITE_W) / static_cast<float>(BG_PIXELS_W);
    BG_MASK->object().setLocalScale({scale, scale, 1});
  }
}

void CockroachScript::PointMask(Vec2 cursor) {
  if (!textureBGPixels) return;  // no mask (yet)

  const int y0 = maskPixel(static_cast<float>(BG_PIXELS_H), static_cast<float>(BG_SPRITE_H),
                           cursor.y);
  const int x0 = maskPixel(static_cast<float>(BG_PIXELS_W), static_cast<float>(BG_SPRITE_W),
                           cursor.x);

  if (brushBytesSource.size() != COLOR_BG_POINTs.size() ||
      std::memcmp(brushBytesSource.data(), COLOR_BG_POINTs.data(),
                  COLOR_BG_POINTs.size() * sizeof(Color)) != 0) {
    brushBytesSource = COLOR_BG_POINTs;
    brushBytes.resize(COLOR_BG_POINTs.size());
    for (size_t i = 0; i < COLOR_BG_POINTs.size(); ++i)
      brushBytes[i] = Texture::toRgba8(COLOR_BG_POINTs[i]);
  }

  for (int y = y0; y < y0 + kBrushSide; ++y) {
    if (y < 0 || y >= BG_PIXELS_H) continue;
    // Texels written side by side go to the texture as one run.
    int runStart = 0, runLength = 0;
    auto flush = [&] {
      if (runLength > 0)
        textureBGPixels->setRowBytes(
            runStart, y, &brushBytes[static_cast<size_t>((y - y0) * kBrushSide + (runStart - x0))],
            runLength);
      runLength = 0;
    };
    for (int x = x0; x < x0 + kBrushSide; ++x) {
      if (x < 0 || x >= BG_PIXELS_W) continue;
      const size_t at = static_cast<size_t>((y - y0) * kBrushSide + (x - x0));
      const Color& b = COLOR_BG_POINTs[at];
      Color& m = COLOR_BG_PIXELs[static_cast<size_t>(y) * BG_PIXELS_W + x];
      if (!sameColor(b, kCovered) && sameColor(m, kCovered)) {
        m = b;
        if (runLength == 0) runStart = x;
        ++runLength;
        ++intTarget;
      } else {
        flush();
      }
    }
    flush();
  }

  textureBGPixels->apply();
  if (BG_MASK) BG_MASK->setMainTexture(textureBGPixels);

  if (intTarget >= intMaxTarget) {
    intTarget = intMaxTarget;
    stageClearDispatch();
  }

  if (MainGameScript* game = SCRIPT_MAIN_GAME.get())
    field::updateStageProgress(*game, intTarget, intMaxTarget);
}

void CockroachScript::stageClearDispatch() {
  const StageRow* row = &kStageRows[0];  // anything unknown starts stage 1 again
  for (const StageRow& r : kStageRows)
    if (NEXT_SCENE == r.nextScene) {
      row = &r;
      break;
    }
  if (UI_STATUS) UI_STATUS->setText(row->status);
  if (MainGameScript* game = SCRIPT_MAIN_GAME.get()) field::clearStage(*game, row->stage);
}

Routine CockroachScript::LoadPhoto() {
  co_await WaitSeconds{1.0f};

  // A photo too long for the store to load leaves the scene's own picture, as one that is not
  // Base64 does.
  if (context().store().withheld("CAMERA_IMAGE")) co_return;
  std::string text = context().store().getString("CAMERA_IMAGE");
  SpriteRef picture;
  if (!text.empty()) {
    auto bytes = context().services().base64Decode(text);
    if (!bytes) co_return;  // not Base64: the scene's own picture stays
    auto texture = std::make_shared<Texture>(512, 512);
    if (context().pictures().loadImage(*texture, *bytes))
      picture = Sprite::create(texture,
                               {0, 0, static_cast<float>(texture->width()),
                                static_cast<float>(texture->height())},
                               {0.5f, 0.5f}, 1.0f);
  }
  if (!picture) picture = context().pictures().get("content_default");

  if (BG_CONTENT)
    if (auto* display = BG_CONTENT->getComponent<SpriteRenderer>()) display->setSprite(picture);
}

}  // namespace rr
