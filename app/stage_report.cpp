#include "app/stage_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/flow/main_game_script.h"
#include "game/player/cockroach_script.h"
#include "platform/scene/world.h"

namespace rr {

bool StageReport::observe(const World& world, int64_t frame) {
  frame_ = frame;
  const CockroachScript* roach = world.findObjectOfType<CockroachScript>();
  if (!roach || !roach->started()) return seen_;  // a later scene: the first one has ended
  const MainGameScript* game = roach->SCRIPT_MAIN_GAME.get();
  if (!seen_) {
    seen_ = true;
    if (const Scene* s = roach->object().scene()) scene_ = s->name();
    lastHp_ = roach->floatHP;
    lastGrace_ = roach->intDamageTime;
  }
  if (!controlFrame_ && !roach->boolIsInitail) controlFrame_ = frame;

  // A hit that costs a hit point starts the grace period, or takes the last point; an extra life
  // refills the points as it is spent.
  bool lostPoints = roach->floatHP < lastHp_;
  bool graceBegan = roach->intDamageTime > lastGrace_;
  if (lostPoints || graceBegan) {
    ++hits_;
    hpLost_ += lostPoints ? lastHp_ - roach->floatHP : 1.0f;
    if (!firstHit_) firstHit_ = frame;
  }
  lastHp_ = roach->floatHP;
  lastGrace_ = roach->intDamageTime;
  if (roach->intMaxTarget > 0)
    goal_ = std::min(1.0, static_cast<double>(roach->intTarget) / roach->intMaxTarget);

  if (game && game->STOP) {
    outcome_ = game->stageClearPending() ? "cleared" : "died";
    return true;
  }
  return false;
}

std::string StageReport::text() const {
  nlohmann::json j;
  j["scene"] = scene_;
  j["outcome"] = outcome_;
  j["frame"] = frame_;
  j["control_frame"] = controlFrame_ ? nlohmann::json(*controlFrame_) : nlohmann::json();
  j["first_hit"] = firstHit_ ? nlohmann::json(*firstHit_) : nlohmann::json();
  j["hits"] = hits_;
  j["hp_lost"] = hpLost_;
  j["goal_percent"] = goal_ * 100.0;
  return j.dump() + "\n";
}

}  // namespace rr
