// The level generator on a field built in code, with the real templates and a player whose hit
// points and position the tests set directly (it has no controller, so it does nothing itself).
#pragma once

#include "game/entities/enemy1_script.h"
#include "game/entities/enemy2_script.h"
#include "game/entities/enemy_block_script.h"
#include "game/entities/item_script.h"
#include "game/entities/obstacle_script.h"
#include "game/entities/point_script.h"
#include "game/generator/obstacle_loop_script.h"
#include "game/player/cockroach_script.h"
#include "tests/entities_field_fixture.h"

namespace rr::test {

class GeneratorGame : public FieldGame {
 public:
  explicit GeneratorGame(TestGameOptions options = fieldGameOptions(), int32_t firstFormationDelay = 0)
      : FieldGame(std::move(options)) {
    SceneObject& playerObject = world().createObject("COCKROACH");
    player = &playerObject.addComponent<CockroachScript>();
    loop = &field->addComponent<ObstacleLoopScript>();
    ObstacleLoopScript& g = *loop;
    g.O_W = g.O_H = g.E_W = g.E_H = 64;
    g.PREFAB_OBSTACLE = &templ("obstacle");
    g.PREFAB_POINT = &templ("point");
    g.PREFAB_ENEMY1 = &templ("enemy1");
    g.PREFAB_ENEMY2 = &templ("enemy2");
    g.PREFAB_ENEMY_BLOCK = &templ("enemy_block");
    g.PREFAB_ITEM = &templ("item");
    g.SCREEN_W = 720;
    g.SCREEN_H = 1280;
    g.MIN_RANDOM_O_X = -300;
    g.MAX_RANDOM_O_X = 300;
    g.MIN_RANDOM_O_Y = -400;
    g.MAX_RANDOM_O_Y = 400;
    g.MIN_RANDOM_E_X = -300;
    g.MAX_RANDOM_E_X = 300;
    g.MIN_RANDOM_E_Y = -400;
    g.MAX_RANDOM_E_Y = 400;
    g.SPEED_X = 5;
    g.SPEED_Y = 5;
    g.SCRIPT_COCKROACH = player;
    g.SCRIPT_MAIN_GAME = main;
    g.FIRST_FORMATION_DELAY = firstFormationDelay;
    // The start steps run in the first frame; the generator is switched on after them.
    game.frame();
    player->floatHP = player->floatMaxHP = 3;
    g.setActive(true);
  }

  // Ids grow with creation: the newest object's id marks a moment.
  uint64_t lastId() {
    auto& objects = world().objects();
    return objects.empty() ? 0 : objects.back()->id();
  }
  // The live objects of a kind made after the moment `mark`, in creation order.
  template <class T>
  std::vector<T*> madeSince(uint64_t mark) {
    std::vector<T*> out;
    for (auto& o : world().objects())
      if (o->id() > mark && !o->destroyPending())
        if (T* t = o->getComponent<T>()) out.push_back(t);
    return out;
  }

  // Runs one frame with the random sequence reset so that the next formation slot draws `kind`
  // and `side`; `after` receives the sequence as it stands after those two draws.
  void slotFrame(int kind, int side, Random* after = nullptr) {
    engine().random().reseed(seedForSlot(kind, side, after));
    game.frame();
  }
  // Brings the formation counter to the frame of the next slot.
  void dueNextFrame() {
    loop->boolIsSpawnObstacle = false;
    loop->intSpawnEnemyTime = 1;
  }

  CockroachScript* player = nullptr;
  ObstacleLoopScript* loop = nullptr;
};

}  // namespace rr::test
