/*
 * Takes a snapshot of the play field from the world's objects: the cockroach with its bounds and
 * health, the picture's mask, the healing items and the hazards with their velocities. The reader
 * keeps the cockroach's id and the hazards' last centres between calls, since most velocities come
 * from comparing two snapshots. Call it once a frame, or those velocities are no longer per frame.
 */
#include "app/field_view.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "game/entities/bullet_script.h"
#include "game/flow/main_game_script.h"
#include "game/player/cockroach_script.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {

constexpr std::string_view kHazardTags[] = {"Obstacle", "Enemy", "Enemy_Block", "Bullet_Enemy"};

Vec2 centreOf(const RectF& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

}  // namespace

FieldView FieldReader::read(const World& world) {
  FieldView view;
  // After the swap that ends read(), this map holds the centres of an older call, so it is emptied
  // before it is filled again.
  seen_.clear();
  // The cockroach stays the same object for a whole scene; look it up only when it changes.
  const SceneObject* kept = world.byId(roachId_);
  const CockroachScript* roach = kept ? kept->getComponent<CockroachScript>() : nullptr;
  if (!roach) roach = world.findObjectOfType<CockroachScript>();
  roachId_ = roach ? roach->object().id() : 0;
  if (!roach || !roach->started()) {
    // Centres from before the gap must not be compared with later ones, which would give false
    // velocities.
    lastCentres_.clear();
    return view;
  }
  const MainGameScript* game = roach->SCRIPT_MAIN_GAME.get();
  view.inPlay = game && !game->STOP && !game->PAUSE && !roach->boolIsInitail;
  view.roach = {roach->floatX, roach->floatY};
  view.lo = {roach->MIN_X, roach->MIN_Y};
  view.hi = {roach->MAX_X, roach->MAX_Y};
  view.maxStep = {roach->SPEED_X, roach->SPEED_Y};
  view.hp = roach->floatHP;
  view.maxHp = roach->floatMaxHP;
  if (auto* box = roach->object().getComponent<BoxCollider>()) view.roachHalf = box->size() * 0.5f;

  if (!roach->COLOR_BG_PIXELs.empty() && roach->BG_PIXELS_W > 0 && roach->BG_PIXELS_H > 0) {
    // The mask points at the script's own pixels, so the view must not outlive the script.
    view.mask.pixels = &roach->COLOR_BG_PIXELs;
    view.mask.width = roach->BG_PIXELS_W;
    view.mask.height = roach->BG_PIXELS_H;
    // The touch area lies centred on the field, one canvas unit to a field unit.
    view.mask.unitsPerPixel =
        static_cast<float>(roach->BG_SPRITE_W) / static_cast<float>(roach->BG_PIXELS_W);
    view.mask.origin = {-0.5f * static_cast<float>(roach->BG_SPRITE_W),
                        -0.5f * static_cast<float>(roach->BG_SPRITE_H)};
  }
  if (const RectTransform* area = roach->TRANSFROM_TOUCH_AREA.get())
    view.touchArea = ui::screenRect(*area);

  // One pass over the objects, in creation order.
  for (const auto& owned : world.objects()) {
    const SceneObject* o = owned.get();
    const std::string& tag = o->tag();
    if (tag.empty() || o->destroyPending() || !o->activeInHierarchy()) continue;
    bool heal = tag == "Item";
    if (!heal && std::find(std::begin(kHazardTags), std::end(kHazardTags), std::string_view(tag)) ==
                     std::end(kHazardTags))
      continue;
    const BoxCollider* box = o->getComponent<BoxCollider>();
    if (!box || !box->enabled()) continue;  // dying, or spent on the cockroach
    RectF r = box->worldBounds();
    if (heal) {
      view.heals.push_back(centreOf(r));
      continue;
    }
    FieldBox h{centreOf(r), {r.w * 0.5f, r.h * 0.5f}, {}};
    // An inactive bullet keeps zero velocity; it does not fall back to the comparison of centres.
    if (tag == "Bullet_Enemy") {
      // A bullet's heading is known from its first frame: its displacement.
      if (const BulletScript* bullet = o->getComponent<BulletScript>(); bullet && bullet->boolIsActive)
        h.velocity = {-bullet->SPEED_X, -bullet->SPEED_Y};
    } else if (auto it = lastCentres_.find(o->id()); it != lastCentres_.end()) {
      // A centre that went from (10, 50) to (8, 45) gives (-2, -5). A hazard without a last centre
      // keeps zero velocity for this call.
      h.velocity = h.centre - it->second;
    }
    seen_[o->id()] = h.centre;
    view.hazards.push_back(h);
  }
  // Only hazards met in this pass are remembered, so one that was skipped for a frame starts again
  // without a last centre.
  lastCentres_.swap(seen_);
  return view;
}

}  // namespace rr
