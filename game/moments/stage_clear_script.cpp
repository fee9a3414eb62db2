#include "game/moments/stage_clear_script.h"

#include <algorithm>
#include <string>

#include "game/field/play_field.h"
#include "platform/draw/displays.h"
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
      .field("FADE_TICKS", &StageClearScript::FADE_TICKS);
}

void StageClearScript::onStart() {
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
  if (shown_) return;  // the banner's texts stay as they were first written
  shown_ = true;
  if (SceneObject* panel = PANEL.get()) panel->setActive(true);
  if (Text* banner = UI_BANNER.get()) banner->setText("STAGE CLEAR");
  if (Text* tally = UI_TALLY.get()) {
    const int32_t score = field::score(*game);
    std::string text = "STAGE +" + std::to_string(score - *scoreAtStart_) + "\nSCORE " +
                       std::to_string(score);
    if (const CockroachScript* roach = SCRIPT_COCKROACH.get()) {
      const field::HitPoints hp = field::hitPoints(*roach);
      text += "\nHP " + std::to_string(static_cast<int32_t>(hp.now)) + "/" +
              std::to_string(static_cast<int32_t>(hp.max));
    }
    tally->setText(text);
  }
}

}  // namespace rr
