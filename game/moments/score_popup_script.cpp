/*
 * Compares the score and the set of dying enemies with those of the tick before, and shows a label
 * when the score has risen. The label starts near the first newly dying enemy, else near the
 * cockroach. Labels are reused in a ring, with popups_[i] holding the life and place of
 * UI_POPUPS[i], so onStart must size the one by the other before any tick.
 */
#include "game/moments/score_popup_script.h"

#include <algorithm>
#include <string>

#include "game/field/play_field.h"
#include "game/moments/enemy_view.h"
#include "platform/scene/context.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"

namespace rr {

void ScorePopupScript::describe(ComponentInfo& info) {
  info.field("SCRIPT_MAIN_GAME", &ScorePopupScript::SCRIPT_MAIN_GAME)
      .field("SCRIPT_COCKROACH", &ScorePopupScript::SCRIPT_COCKROACH)
      .field("UI_POPUPS", &ScorePopupScript::UI_POPUPS)
      .field("LIFE_TICKS", &ScorePopupScript::LIFE_TICKS)
      .field("RISE", &ScorePopupScript::RISE)
      .field("TOP_Y", &ScorePopupScript::TOP_Y);
}

void ScorePopupScript::onStart() {
  popups_.assign(UI_POPUPS.size(), Popup{});
  for (auto& label : UI_POPUPS)
    if (Text* t = label.get()) t->setText("");
}

void ScorePopupScript::onTick() {
  const MainGameScript* game = SCRIPT_MAIN_GAME.get();
  if (!game) return;
  // Enemies whose shrink-out began on this tick: where a shot-down enemy's points were won.
  std::vector<Vec2> fallen;
  std::unordered_set<uint64_t> dying;
  for (SceneObject* o : context().world().findWithTag("Enemy")) {
    std::optional<EnemyView> e = viewEnemy(*o);
    if (!e || !e->dead) continue;
    dying.insert(o->id());
    if (!dead_.count(o->id())) fallen.push_back(e->position);
  }
  // The set is rebuilt from the enemies found on this tick, so ids of removed ones drop out, and
  // an enemy that stays dying counts as fallen once.
  dead_.swap(dying);
  int32_t score = field::score(*game);
  if (!started_) {
    // The first score read is only a baseline, so points held before it raise no label.
    started_ = true;
    lastScore_ = score;
  }
  if (int32_t won = score - lastScore_; won > 0) {
    Vec2 at{};
    if (!fallen.empty())
      at = fallen.front();
    else if (const CockroachScript* roach = SCRIPT_COCKROACH.get())
      at = field::position(*roach);
    show(won, at);
  }
  lastScore_ = score;

  for (size_t i = 0; i < popups_.size(); ++i) {
    Popup& p = popups_[i];
    Text* label = UI_POPUPS[i].get();
    if (!label || p.life <= 0) continue;
    // A label shown on this tick ages at once: with LIFE_TICKS 30 it is first drawn at 29/30
    // opacity.
    --p.life;
    p.at.y = std::min(p.at.y + RISE, TOP_Y);
    if (auto* rt = label->object().getComponent<RectTransform>()) rt->anchoredPosition = p.at;
    label->color.a = LIFE_TICKS > 0 ? static_cast<float>(p.life) / LIFE_TICKS : 0.0f;
    if (p.life == 0) label->setText("");
  }
}

void ScorePopupScript::show(int32_t points, Vec2 at) {
  if (popups_.empty()) return;
  // When the labels run out, the one used longest ago is taken over, even if it is still fading.
  size_t i = next_++ % popups_.size();
  Text* label = UI_POPUPS[i].get();
  if (!label) return;
  // Field units are canvas units from the canvas's centre: the labels are anchored there.
  popups_[i] = Popup{LIFE_TICKS, {at.x, std::min(at.y + 30, TOP_Y)}};
  label->setText("+" + std::to_string(points));
  label->color.a = 1;
  if (auto* rt = label->object().getComponent<RectTransform>()) rt->anchoredPosition = popups_[i].at;
}

}  // namespace rr
