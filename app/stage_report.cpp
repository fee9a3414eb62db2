#include "app/stage_report.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/flow/main_game_script.h"
#include "game/player/cockroach_script.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace rr {

namespace {

constexpr float kNear = 32.0f;  // field units between boxes: too close to see it coming
constexpr float kHalfScreenW = 360.0f, kHalfScreenH = 640.0f;

bool hurts(const std::string& tag) {
  return tag == "Obstacle" || tag == "Enemy" || tag == "Enemy_Block" || tag == "Bullet_Enemy";
}

}  // namespace

void StageReport::lookForNewcomers(const World& world, const CockroachScript& roach,
                                   bool counting) {
  const BoxCollider* own = roach.object().getComponent<BoxCollider>();
  if (!own) return;
  RectF r = own->worldBounds();
  for (const auto& o : world.objects()) {
    if (o->destroyPending() || !o->activeInHierarchy() || !hurts(o->tag())) continue;
    if (!known_.insert(o->id()).second || !counting) continue;
    const BoxCollider* box = o->getComponent<BoxCollider>();
    if (!box || !box->enabled()) continue;
    RectF b = box->worldBounds();
    float gapX = std::max(b.x - (r.x + r.w), r.x - (b.x + b.w));
    float gapY = std::max(b.y - (r.y + r.h), r.y - (b.y + b.h));
    // A shot starts at its shooter, which was there to be seen.
    if (o->tag() != "Bullet_Enemy" && std::max(gapX, gapY) < kNear) ++appearedNear_;
    Vec2 at{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
    if (o->tag() == "Bullet_Enemy" &&
        (std::fabs(at.x) > kHalfScreenW || std::fabs(at.y) > kHalfScreenH))
      ++shotsFromOffScreen_;
  }
}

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
  // What is on the field before control starts was there to be seen.
  lookForNewcomers(world, *roach, controlFrame_.has_value() && *controlFrame_ < frame);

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
  j["appeared_near"] = appearedNear_;
  j["shots_from_off_screen"] = shotsFromOffScreen_;
  return j.dump() + "\n";
}

}  // namespace rr
