#include "app/players/field_reader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "game/entities/bullet_script.h"
#include "game/flow/main_game_script.h"
#include "game/player/cockroach_script.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {

enum class Kind { Heal, Hazard, Bullet };

// The tags the player heeds: healing items, enemy shots and the other hazards.
struct Heeded {
  const char* tag;
  Kind kind;
};
constexpr Heeded kHeeded[] = {{"Item", Kind::Heal},
                              {"Enemy", Kind::Hazard},
                              {"Obstacle", Kind::Hazard},
                              {"Enemy_Block", Kind::Hazard},
                              {"Bullet_Enemy", Kind::Bullet}};

Vec2 centreOf(const RectF& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

}  // namespace

const Vec2* FieldReader::lastCentreOf(uint64_t id) const {
  auto it = std::lower_bound(lastCentres_.begin(), lastCentres_.end(), id,
                             [](const auto& entry, uint64_t key) { return entry.first < key; });
  return it != lastCentres_.end() && it->first == id ? &it->second : nullptr;
}

const FieldView& FieldReader::read(const World& world) {
  FieldView& view = view_;
  view.inPlay = false;
  view.roach = view.roachHalf = view.lo = view.hi = view.maxStep = {};
  view.hp = view.maxHp = 0;
  view.hazards.clear();
  view.heals.clear();
  view.mask = {};
  view.touchArea = {};
  seen_.clear();
  // The cockroach stays the same object for a whole scene; look it up only when it changes.
  const SceneObject* kept = world.byId(roachId_);
  const CockroachScript* roach = kept ? kept->getComponent<CockroachScript>() : nullptr;
  if (!roach) roach = world.findObjectOfType<CockroachScript>();
  roachId_ = roach ? roach->object().id() : 0;
  if (!roach || !roach->started()) {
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
    view.mask.pixels = &roach->COLOR_BG_PIXELs;
    view.mask.width = roach->BG_PIXELS_W;
    view.mask.height = roach->BG_PIXELS_H;
    view.mask.owner = roachId_;
    view.mask.uncovered = roach->intTarget;
    // The touch area lies centred on the field, one canvas unit to a field unit.
    view.mask.unitsPerPixel =
        static_cast<float>(roach->BG_SPRITE_W) / static_cast<float>(roach->BG_PIXELS_W);
    view.mask.origin = {-0.5f * static_cast<float>(roach->BG_SPRITE_W),
                        -0.5f * static_cast<float>(roach->BG_SPRITE_H)};
  }
  if (const RectTransform* area = roach->TRANSFROM_TOUCH_AREA.get())
    view.touchArea = ui::screenRect(*area);

  // The heeded objects from the world's lists by tag, taken in creation order.
  heeded_.clear();
  for (const Heeded& h : kHeeded)
    for (SceneObject* o : world.findWithTag(h.tag)) heeded_.push_back({o, static_cast<int>(h.kind)});
  std::sort(heeded_.begin(), heeded_.end(),
            [](const auto& a, const auto& b) { return a.first->id() < b.first->id(); });
  for (const auto& [o, kindIndex] : heeded_) {
    const Kind kind = static_cast<Kind>(kindIndex);
    if (o->destroyPending()) continue;
    const bool heal = kind == Kind::Heal;
    const BoxCollider* box = o->getComponent<BoxCollider>();
    if (!box || !box->enabled()) continue;  // dying, or spent on the cockroach
    RectF r = box->worldBounds();
    if (heal) {
      view.heals.push_back(centreOf(r));
      continue;
    }
    FieldBox h{centreOf(r), {r.w * 0.5f, r.h * 0.5f}, {}, o->id()};
    if (kind == Kind::Bullet) {
      // A bullet's heading is known from its first frame: its displacement.
      if (const BulletScript* bullet = o->getComponent<BulletScript>(); bullet && bullet->boolIsActive)
        h.velocity = {-bullet->SPEED_X, -bullet->SPEED_Y};
    } else if (const Vec2* last = lastCentreOf(o->id())) {
      h.velocity = h.centre - *last;
    }
    seen_.emplace_back(o->id(), h.centre);
    view.hazards.push_back(h);
  }
  heeded_.clear();  // no object is held past the read
  // Objects come in creation order, which is the order of their ids; sorted all the same, so that
  // the look-up stays right whatever the order.
  if (!std::is_sorted(seen_.begin(), seen_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; }))
    std::sort(seen_.begin(), seen_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  lastCentres_.swap(seen_);
  return view;
}

FieldLookup fieldFrom(WorldLookup world) {
  // Shared, as the lookup is copied around; each copy reads into the same view.
  auto reader = std::make_shared<FieldReader>();
  return [reader, world = std::move(world)]() -> const FieldView* {
    const World* w = world ? world() : nullptr;
    return w ? &reader->read(*w) : nullptr;
  };
}

}  // namespace rr
