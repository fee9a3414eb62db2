// A field built in code for the tests of the field entities and the level generator: the real
// engine over the game's assets and templates, a game-flow controller with its sound player (sound
// on, so hit sounds are counted), and the field object that everything is attached to.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/sound_player_script.h"
#include "game/flow/main_game_script.h"
#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr::test {

inline TestGameOptions fieldGameOptions(std::vector<std::pair<std::string, int32_t>> extra = {}) {
  TestGameOptions options;
  options.settings.push_back({"SOUND", int32_t{1}});
  for (auto& [key, value] : extra) options.settings.push_back({key, value});
  return options;
}

class FieldGame {
 public:
  explicit FieldGame(TestGameOptions options = fieldGameOptions()) : game(std::move(options)) {
    SceneObject& soundObject = world().createObject("SOUND_PLAYER");
    sound = &soundObject.addComponent<SoundPlayerScript>();
    sound->audioSOUND_HIT = game.engine().audio().clip("sound_hit");
    SceneObject& mainObject = world().createObject("MAIN_GAME");
    main = &mainObject.addComponent<MainGameScript>();
    main->SCREEN_W = 720;
    main->SCREEN_H = 1280;
    main->SOUND_PLAYER = sound;
    field = &world().createObject("FIELD");
    // Let the controller start now, so that flags a test sets afterwards are not reset by it.
    game.frame();
  }

  World& world() { return game.world(); }
  Engine& engine() { return game.engine(); }
  const Template& templ(const std::string& name) { return engine().scenes().templ(name); }

  // A copy of a template attached to the field, as the generator and the shooters attach theirs.
  template <class T>
  T& copy(const std::string& templateName) {
    SceneObject& o = world().instantiate(templ(templateName));
    o.setParent(field);
    T* behaviour = o.getComponent<T>();
    EXPECT_NE(behaviour, nullptr) << templateName;
    return *behaviour;
  }

  bool alive(uint64_t id) { return game.world().byId(id) != nullptr; }
  int count(const char* tag) { return game.world().countWithTag(tag); }
  int hitSounds() {
    auto& plays = engine().audio().plays();
    auto it = plays.find("sound_hit");
    return it == plays.end() ? 0 : it->second;
  }
  // Objects carrying T, in creation order.
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    for (auto& o : world().objects())
      if (!o->destroyPending())
        if (T* t = o->getComponent<T>()) out.push_back(t);
    return out;
  }

  TestGame game;
  SoundPlayerScript* sound = nullptr;
  MainGameScript* main = nullptr;
  SceneObject* field = nullptr;
};

// The draws that the next formation slot makes first: its kind in [0, 4), then its side in [0, 2).
// Returns a seed that gives them; `after` continues the same sequence, for the draws that follow.
inline uint64_t seedForSlot(int kind, int side, Random* after = nullptr) {
  for (uint64_t seed = 1; seed < 100000; ++seed) {
    Random r(seed);
    if (r.range(0, 4) != kind) continue;
    if (r.range(0, 2) != side) continue;
    if (after) *after = r;
    return seed;
  }
  ADD_FAILURE() << "no seed for kind " << kind << " side " << side;
  return 1;
}

}  // namespace rr::test
