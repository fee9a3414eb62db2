// What the cockroach does with the objects it touches: points and items are collected, obstacles,
// enemies, enemy blocks and enemy bullets cost hit points, with a grace period after each hit and
// the extra lives as a reserve.
#include <algorithm>
#include <string_view>

#include "game/audio/sound_player_script.h"
#include "game/entities/enemy.h"
#include "game/entities/enemy_block_script.h"
#include "game/entities/item_script.h"
#include "game/field/play_field.h"
#include "game/player/cockroach_script.h"
#include "platform/physics/physics.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"
#include "platform/store/settings_store.h"

namespace rr {

namespace {

constexpr int32_t kGraceTicks = 60;
constexpr int32_t kPickupScore = 100;

void takeAway(Context& context, BoxCollider& collider) {
  collider.setEnabled(false);
  context.world().destroy(&collider.object());
}

}  // namespace

void CockroachScript::onTriggerContact(BoxCollider& other) {
  // Contacts are found before the starts of a frame: until its start the cockroach has no hit
  // points and is not yet in its entry phase, and a touch would end the run at once.
  if (!started()) return;
  MainGameScript* game = SCRIPT_MAIN_GAME.get();
  if (field::frozen(game) || boolIsInitail) return;

  SceneObject& o = other.object();
  SoundPlayerScript* sound = field::soundPlayer(*game);
  const std::string& tag = o.tag();

  if (tag == "Point") {
    takeAway(context(), other);
    field::addScore(*game, kPickupScore);
    if (sound) sound->PlaySoundOrb();
  } else if (tag == "Obstacle") {
    // It goes on moving across the field but touches nothing any more.
    other.setEnabled(false);
    damage();
  } else if (tag == "Enemy") {
    if (auto* e = o.getComponent<Enemy>()) e->enemyDead();
    damage();
  } else if (tag == "Bullet_Enemy") {
    takeAway(context(), other);
    damage();
  } else if (tag == "Enemy_Block") {
    if (auto* e = o.getComponent<EnemyBlockScript>()) e->enemyDead();
    damage();
  } else if (tag == "Item") {
    if (auto* item = o.getComponent<ItemScript>()) item->itemDead();
    takeAway(context(), other);
    field::addScore(*game, kPickupScore);
    if (sound) sound->PlaySoundOrb();
    floatHP = std::min(floatHP + 1, floatMaxHP);
  }
}

void CockroachScript::damage() {
  MainGameScript& game = *SCRIPT_MAIN_GAME.get();
  SoundPlayerScript* sound = field::soundPlayer(game);
  if (intDamageTime > 0) {
    if (sound) sound->PlaySoundHit();
    return;
  }

  floatHP -= 1;
  if (floatHP > 0) {
    if (sound) sound->PlaySoundHit();
    intDamageTime = kGraceTicks;
    return;
  }

  floatHP = 0;
  SettingsStore& store = context().store();
  int32_t lives = store.getInt("COIN1UP", 0);
  if (lives <= 0) {
    if (UI_STATUS) UI_STATUS->setText("OH! NO");
    if (sound) sound->PlaySoundDead();
    field::gameOver(game);
    return;
  }

  floatHP = floatMaxHP;
  store.setInt("COIN1UP", lives - 1);
  store.save();
  if (sound) sound->PlaySoundHit();
  intDamageTime = kGraceTicks;
  intCoin1UPTime = kGraceTicks;
}

}  // namespace rr
