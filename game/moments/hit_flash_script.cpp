/*
 * Finds hits by comparing the hit points of objects tagged Enemy with those stored in seen_ on the
 * previous tick. A drop starts a countdown that blinks the picture.
 */
#include "game/moments/hit_flash_script.h"

#include "game/moments/enemy_view.h"
#include "platform/scene/context.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace rr {

namespace {

constexpr Color kFlash{1.0f, 0.35f, 0.35f, 1.0f};
constexpr Color kPlain{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void HitFlashScript::describe(ComponentInfo& info) {
  info.field("FLASH_TICKS", &HitFlashScript::FLASH_TICKS);
}

void HitFlashScript::onTick() {
  for (auto& [id, s] : seen_) s.alive = false;
  for (SceneObject* o : context().world().findWithTag("Enemy")) {
    std::optional<EnemyView> e = viewEnemy(*o);
    if (!e) continue;
    // A first meeting stores the current hit points, so a new entry cannot start a flash.
    auto [it, fresh] = seen_.try_emplace(o->id(), Seen{e->hp, 0, true});
    Seen& s = it->second;
    s.alive = true;
    if (!fresh && e->hp < s.hp) s.flash = FLASH_TICKS;
    s.hp = e->hp;
    if (!e->display) continue;
    if (s.flash > 0) {
      // Every other tick, so that the flash reads as one.
      e->display->setColor(s.flash % 2 == 0 ? kFlash : kPlain);
      if (--s.flash == 0) e->display->setColor(kPlain);
    }
  }
  // Entries not met on this tick go, so the map does not grow with enemies that left.
  std::erase_if(seen_, [](const auto& entry) { return !entry.second.alive; });
}

}  // namespace rr
