/*
 * Plays the show that closes a stage, driven wholly from onTick. Until the run is stopped with a
 * clear pending, a tick only latches the starting score. The first tick of the clear opens the
 * panel, stores the hit-point text and places the sparkles; each clear tick then redraws the
 * tally, the sparkles and the field fade. Those three read the shared counter ticks_, while the
 * picture's fade follows the controller's own countdown. onStart has to come first, because it
 * sizes sparkleScale_, which the sparkle methods index in step with SPARKLES.
 */
#include "game/moments/stage_clear_script.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/field/play_field.h"
#include "platform/draw/displays.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace rr {

void StageClearScript::describe(ComponentInfo& info) {
  info.field("SCRIPT_MAIN_GAME", &StageClearScript::SCRIPT_MAIN_GAME)
      .field("SCRIPT_COCKROACH", &StageClearScript::SCRIPT_COCKROACH)
      .field("BG_CONTENT", &StageClearScript::BG_CONTENT)
      .field("RENDERER_REVEAL", &StageClearScript::RENDERER_REVEAL)
      .field("PANEL", &StageClearScript::PANEL)
      .field("UI_BANNER", &StageClearScript::UI_BANNER)
      .field("UI_TALLY", &StageClearScript::UI_TALLY)
      .field("FADE_TICKS", &StageClearScript::FADE_TICKS)
      .field("COUNT_TICKS", &StageClearScript::COUNT_TICKS)
      .field("SPARKLES", &StageClearScript::SPARKLES)
      .field("SPARKLE_TICKS", &StageClearScript::SPARKLE_TICKS)
      .field("SPARKLE_GAP", &StageClearScript::SPARKLE_GAP)
      .field("FIELD_TAGS", &StageClearScript::FIELD_TAGS)
      .field("FIELD_FADE_TICKS", &StageClearScript::FIELD_FADE_TICKS);
}

void StageClearScript::onStart() {
  sparkleScale_.assign(SPARKLES.size(), Vec3{});
  for (size_t k = 0; k < SPARKLES.size(); ++k)
    if (SpriteRenderer* sparkle = SPARKLES[k].get()) {
      // Kept because showSparkles overwrites the local scale on each tick of a sparkle's life and
      // needs the full size to work from.
      sparkleScale_[k] = sparkle->object().localScale();
      sparkle->setEnabled(false);
    }
  if (SpriteRenderer* reveal = RENDERER_REVEAL.get()) reveal->setEnabled(false);
  if (SceneObject* panel = PANEL.get()) panel->setActive(false);
  if (Text* banner = UI_BANNER.get()) banner->setText("");
  if (Text* tally = UI_TALLY.get()) tally->setText("");
}

void StageClearScript::onTick() {
  const MainGameScript* game = SCRIPT_MAIN_GAME.get();
  if (!game) return;
  // The score the stage began with, once the controller has loaded it.
  if (!scoreAtStart_) scoreAtStart_ = field::score(*game);
  if (!field::stopped(*game) || !field::stageClearPending(*game)) return;

  // With FADE_TICKS 50 and 25 ticks left this gives 0.5. A countdown longer than FADE_TICKS would
  // go negative, so the clamp holds it at 0.
  float shown = FADE_TICKS > 0 ? 1.0f - field::ticksBeforeSwitch(*game) / FADE_TICKS : 1.0f;
  shown = std::clamp(shown, 0.0f, 1.0f);
  SpriteRenderer* reveal = RENDERER_REVEAL.get();
  if (const SpriteRenderer* content = BG_CONTENT.get(); reveal && content) {
    // The stored photo may have replaced the stage's picture: show whatever is behind the mask.
    reveal->setSprite(content->sprite());
    reveal->object().setLocalScale(content->object().localScale());
    reveal->setColor({1, 1, 1, shown});
    reveal->setEnabled(true);
  }
  if (!shown_) {
    shown_ = true;
    if (SceneObject* panel = PANEL.get()) panel->setActive(true);
    if (Text* banner = UI_BANNER.get()) banner->setText("STAGE CLEAR");
    if (const CockroachScript* roach = SCRIPT_COCKROACH.get()) {
      const field::HitPoints hp = field::hitPoints(*roach);
      // Taken once, so the tally repeats the hit points as they stood at the clear; without a
      // cockroach the text stays empty and the line is left out.
      hpText_ = "\nHP " + std::to_string(static_cast<int32_t>(hp.now)) + "/" +
                std::to_string(static_cast<int32_t>(hp.max));
    }
    placeSparkles();
  }
  writeTally(*game);
  showSparkles();
  fadeField();
  // Counted last, so the first clear tick draws with 0, and a paused tick draws the same state
  // again.
  if (!field::paused(*game)) ++ticks_;
}

// The + 1 makes the fade begin at once: with 10 ticks the alpha is 0.9 on the first and 0 on the
// tenth. Tags are searched anew each tick, so objects that turn up during the clear fade too.
void StageClearScript::fadeField() {
  const float left =
      FIELD_FADE_TICKS > 0
          ? std::max(0.0f, 1.0f - static_cast<float>(ticks_ + 1) / static_cast<float>(FIELD_FADE_TICKS))
          : 0.0f;
  World& world = context().world();
  for (const std::string& tag : FIELD_TAGS)
    for (SceneObject* o : world.findWithTag(tag))
      for (const auto& c : o->components())
        if (auto* display = dynamic_cast<SpriteRenderer*>(c.get())) {
          Color colour = display->color();
          colour.a = left;
          display->setColor(colour);
        }
}

// The stage's score counts up from nothing, and the run's score with it.
void StageClearScript::writeTally(const MainGameScript& game) {
  Text* tally = UI_TALLY.get();
  if (!tally) return;
  const int64_t gain = int64_t{field::score(game)} - *scoreAtStart_;
  // Capping the ticks makes the count end exactly on the gain: 500 points over 30 ticks show 250
  // at tick 15 and 500 from tick 30 on.
  const int64_t ticks = std::min<int64_t>(ticks_, COUNT_TICKS);
  const int64_t shown = COUNT_TICKS > 0 ? gain * ticks / COUNT_TICKS : gain;
  tally->setText("STAGE +" + std::to_string(shown) + "\nSCORE " +
                 std::to_string(*scoreAtStart_ + shown) + hpText_);
}

// The sparkles go over the gaps still covered when the stage was cleared, spread evenly along
// them from the bottom row up, so that the sparkle runs up the picture as it fills.
void StageClearScript::placeSparkles() {
  const CockroachScript* roach = SCRIPT_COCKROACH.get();
  if (!roach || SPARKLES.empty()) return;
  const field::RevealProgress mask = field::revealProgress(*roach);
  const std::vector<Color>& pixels = *mask.pixels;
  const size_t w = static_cast<size_t>(std::max(mask.pixelsW, 0));
  if (w == 0 || pixels.size() % w != 0) return;
  std::vector<size_t> covered;
  for (size_t i = 0; i < pixels.size(); ++i)
    if (pixels[i].a < 0.5f) covered.push_back(i);
  const size_t n = std::min(covered.size(), SPARKLES.size());
  const float unitsX = static_cast<float>(mask.spriteW) / static_cast<float>(w);
  const float unitsY = static_cast<float>(mask.spriteH) / static_cast<float>(pixels.size() / w);
  for (size_t k = 0; k < SPARKLES.size(); ++k) {
    SpriteRenderer* sparkle = SPARKLES[k].get();
    if (!sparkle) continue;
    if (k >= n) {  // fewer gaps than sparkles: the rest stay off
      // Scale zero is the mark showSparkles reads as "do not show". With no gaps n is 0 and each k
      // ends here, so the division by 2 * n below is not reached.
      sparkleScale_[k] = {0, 0, 0};
      continue;
    }
    // Takes the middle of each of n equal shares: 100 gaps and 4 sparkles give entries 12, 37, 62
    // and 87.
    const size_t at = covered[(2 * k + 1) * covered.size() / (2 * n)];
    // Pixel centre in units from the picture's centre: 512 pixels over 640 units put column 0 at
    // 0.5 * 1.25 - 320 = -319.375.
    const float x = (static_cast<float>(at % w) + 0.5f) * unitsX - 0.5f * static_cast<float>(mask.spriteW);
    const float y = (static_cast<float>(at / w) + 0.5f) * unitsY - 0.5f * static_cast<float>(mask.spriteH);
    const Vec3 was = sparkle->object().localPosition();
    sparkle->object().setLocalPosition({x, y, was.z});
  }
}

// Each sparkle swells and fades in its turn.
void StageClearScript::showSparkles() {
  constexpr float kPi = 3.14159265f;
  for (size_t k = 0; k < SPARKLES.size(); ++k) {
    SpriteRenderer* sparkle = SPARKLES[k].get();
    if (!sparkle) continue;
    // With a gap of 3 and a life of 12, sparkle 2 lives from tick 6 to tick 17.
    const int32_t age = ticks_ - static_cast<int32_t>(k) * SPARKLE_GAP;
    const bool alive = age >= 0 && age < SPARKLE_TICKS && sparkleScale_[k].x != 0;
    sparkle->setEnabled(alive);
    if (!alive) continue;
    // The half tick keeps the sine above zero on the first and last tick, so no tick of a
    // sparkle's life is spent invisible.
    const float t = (static_cast<float>(age) + 0.5f) / static_cast<float>(SPARKLE_TICKS);
    const float swell = std::sin(kPi * t);
    const Vec3& full = sparkleScale_[k];
    sparkle->object().setLocalScale({full.x * swell, full.y * swell, full.z});
    sparkle->setColor({1, 1, 1, swell});
  }
}

}  // namespace rr
