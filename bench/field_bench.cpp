// One frame of a busy play field against the engine's empty frame (BM_EmptyFrame in
// core_bench.cpp): the real Stage6 with its generator in a formation phase, 100 live enemies,
// blocks, obstacles and points crossing it, and the shots they fire. Beside it, its floor: a
// plain loop over the same objects and their boxes' overlaps; the spread of single ticks of
// that field (median and 99th percentile), where a disk flush inside a frame shows; and the
// careful built-in player's share of such a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/players/careful_planner.h"
#include "app/players/field_reader.h"
#include "bench/flat_boxes.h"

#include "game/entities/enemy1_script.h"
#include "game/entities/enemy2_script.h"
#include "game/entities/enemy_block_script.h"
#include "game/entities/obstacle_script.h"
#include "game/entities/point_script.h"
#include "game/flow/main_game_script.h"
#include "game/generator/obstacle_loop_script.h"
#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// The Stage6 field with its generator held in a formation phase: it keeps counting towards a
// slot that never comes, so the field holds what the benchmark lays.
struct BusyField {
  std::unique_ptr<test::TestGame> game;
  ObstacleLoopScript* loop = nullptr;
  MainGameScript* main = nullptr;
  Random random{5};

  BusyField() {
    test::TestGameOptions options;
    options.seed = 11;
    // The player takes hits all the time; lives enough that the run never ends.
    options.settings.push_back({"COIN1UP", 1 << 30});
    game = std::make_unique<test::TestGame>("Stage6", std::move(options));
    game->frame(120);  // through the player's entry and the first formation slot
    loop = game->find<ObstacleLoopScript>("OBSTACLE_LOOP");
    main = game->find<MainGameScript>("MAIN_GAME");
    loop->ENEMY_SPAWN_TIME = 1 << 30;
    loop->intSpawnEnemyTime = 1 << 30;
    for (int i = 0; i < 400; ++i) {
      topUp();
      game->frame();
    }
  }

  int live() {
    World& w = game->world();
    return w.countWithTag("Enemy") + w.countWithTag("Enemy_Block") + w.countWithTag("Obstacle") +
           w.countWithTag("Point");
  }

  // Lays new members at the entry edge until 100 entities are on the field again; they cross
  // it at the stage's speeds, firing as they go.
  void topUp() {
    World& world = game->world();
    Engine& engine = game->engine();
    auto adopt = [&](SceneObject& o) {
      o.setParent(&loop->object());
      o.setLocalScale({1, 1, 1});
    };
    for (int n = live(); n < 100; ++n) {
      float y = random.rangeFloat(-400, 600);
      float x = 424 + random.rangeFloat(0, 600);
      switch (n % 5) {
        case 0: {
          SceneObject& o = world.instantiate(engine.scenes().templ("enemy1"));
          o.getComponent<Enemy1Script>()->spawnEnemy(x, -424, y, y, 10, 10, 2, true, main);
          adopt(o);
          break;
        }
        case 1: {
          SceneObject& o = world.instantiate(engine.scenes().templ("enemy2"));
          o.getComponent<Enemy2Script>()->spawnEnemy(x, -424, y, y, 10, 10, 2, true, main);
          adopt(o);
          break;
        }
        case 2: {
          SceneObject& o = world.instantiate(engine.scenes().templ("enemy_block"));
          o.getComponent<EnemyBlockScript>()->spawnEnemy(x, -424, y, y, 5, 5, main);
          adopt(o);
          break;
        }
        case 3: {
          SceneObject& o = world.instantiate(engine.scenes().templ("obstacle"));
          o.getComponent<ObstacleScript>()->spawnObstacle(x, -424, y, y, 5, 5, 48, 3, true, false,
                                                          loop);
          adopt(o);
          break;
        }
        default: {
          SceneObject& o = world.instantiate(engine.scenes().templ("point"));
          o.getComponent<PointScript>()->spawnPoint(x, -424, y, y, 5, 5, 0, 0, true, loop);
          adopt(o);
          break;
        }
      }
    }
  }
};

void BM_BusyFieldFrame(benchmark::State& state) {
  BusyField field;
  for (auto _ : state) {
    state.PauseTiming();
    field.topUp();
    state.ResumeTiming();
    field.game->frame();
  }
  state.counters["objects"] = static_cast<double>(field.game->world().objects().size());
  state.counters["enemy_shots"] = field.game->world().countWithTag("Bullet_Enemy");
}
BENCHMARK(BM_BusyFieldFrame);

// What the careful built-in player adds to each frame of the same busy field: reading the field
// and choosing its drag.
void BM_CarefulPlayerOnBusyField(benchmark::State& state) {
  BusyField field;
  FieldReader reader;
  CarefulPlanner planner(3);
  Vec2 sum;
  size_t hazards = 0;
  for (auto _ : state) {
    state.PauseTiming();
    field.topUp();
    field.game->frame();
    state.ResumeTiming();
    const FieldView& view = reader.read(field.game->world());
    sum = sum + planner.plan(view);
    hazards = view.hazards.size();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["hazards"] = static_cast<double>(hazards);
}
BENCHMARK(BM_CarefulPlayerOnBusyField);

void BM_BusyFieldFrameFloor(benchmark::State& state) {
  BusyField field;
  bench::FlatBoxes boxes(field.game->world());
  for (auto _ : state) benchmark::DoNotOptimize(boxes.step());
  state.counters["objects"] = static_cast<double>(field.game->world().objects().size());
  state.counters["boxes"] = static_cast<double>(boxes.boxes());
}
BENCHMARK(BM_BusyFieldFrameFloor);

// Each iteration is 2,000 ticks of the busy field, timed one by one; the counters are the median
// and the 99th percentile of one tick, in microseconds, and their ratio.
void BM_BusyFieldTickSpread(benchmark::State& state) {
  BusyField field;
  std::vector<double> ticks;
  for (auto _ : state) {
    ticks.clear();
    for (int i = 0; i < 2000; ++i) {
      field.topUp();
      auto start = std::chrono::steady_clock::now();
      field.game->frame();
      ticks.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
  }
  std::sort(ticks.begin(), ticks.end());
  double p50 = ticks[ticks.size() / 2];
  double p99 = ticks[ticks.size() * 99 / 100];
  state.counters["p50_us"] = p50;
  state.counters["p99_us"] = p99;
  state.counters["p99_over_p50"] = p99 / p50;
}
BENCHMARK(BM_BusyFieldTickSpread)->Unit(benchmark::kMillisecond)->Iterations(1);

// A fixed stretch of the busy field for instruction counters, which do not move with the
// machine's load: the same 1,000 ticks every run. Count them with callgrind started with
// collection off and switched on in the function that plays them:
//   valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='rr::(anonymous namespace)::playBusyTicks*'
//     build/bench/rr_bench --benchmark_filter=BM_BusyFieldFixedTicks
[[gnu::noinline]] void playBusyTicks(BusyField& field, int ticks) {
  for (int i = 0; i < ticks; ++i) {
    field.topUp();
    field.game->frame();
  }
}

void BM_BusyFieldFixedTicks(benchmark::State& state) {
  BusyField field;
  for (auto _ : state) playBusyTicks(field, 1000);
  state.counters["objects"] = static_cast<double>(field.game->world().objects().size());
}
BENCHMARK(BM_BusyFieldFixedTicks)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace rr
