// The engine's own cost per frame: an empty frame, and a frame with 500 live objects that carry
// box colliders and a behaviour that moves them, so later figures can be read against these.
// The same frame at 10, 100, 300 and 1000 objects, at one density, shows how its cost grows; the
// floor beside it moves the same boxes in flat arrays and sweeps them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/flat_boxes.h"

#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// Drifts across the field and wraps, so the contact pairs keep changing.
class Drifter : public Behaviour {
 public:
  float vx = 0, vy = 0;
  float halfW = 360, halfH = 640;  // the field it wraps in
  static void describe(ComponentInfo&) {}
  void onTick() override {
    Vec3 p = object().localPosition();
    p.x += vx;
    p.y += vy;
    if (p.x > halfW) p.x -= 2 * halfW;
    if (p.x < -halfW) p.x += 2 * halfW;
    if (p.y > halfH) p.y -= 2 * halfH;
    if (p.y < -halfH) p.y += 2 * halfH;
    object().setLocalPosition(p);
  }
};

std::unique_ptr<test::TestGame> coreGame() {
  auto g = std::make_unique<test::TestGame>(test::TestGameOptions{
      .assets = std::filesystem::path(RR_SOURCE_DIR) / "bench/fixtures", .registerGame = false});
  g->engine().registry().add<Drifter>("Drifter");
  g->load("Empty");
  return g;
}

void BM_EmptyFrame(benchmark::State& state) {
  auto g = coreGame();
  for (auto _ : state) g->frame();
}
BENCHMARK(BM_EmptyFrame);

// `count` drifting objects with box colliders, on a field of 720 x 1280 scaled by `scale` on both
// sides.
void addDrifters(test::TestGame& g, int count, float scale = 1) {
  Random r(7);
  const float halfW = 360 * scale, halfH = 640 * scale;
  for (int i = 0; i < count; ++i) {
    SceneObject& o = g.world().createObject("Body");
    o.setLocalPosition({r.rangeFloat(-halfW, halfW), r.rangeFloat(-halfH, halfH), -1});
    o.addComponent<BoxCollider>().setSize({32, 32});
    auto& d = o.addComponent<Drifter>();
    d.vx = r.rangeFloat(-4, 4);
    d.vy = r.rangeFloat(-4, 4);
    d.halfW = halfW;
    d.halfH = halfH;
  }
}

// The scaling figures keep the density of 100 objects on the reference field, so that the number
// of touching pairs grows with the count as it does when a field fills, not with its square.
float sameDensity(int count) { return std::sqrt(static_cast<float>(count) / 100.0f); }

void BM_FrameWith500Colliders(benchmark::State& state) {
  auto g = coreGame();
  addDrifters(*g, 500);
  for (auto _ : state) g->frame();
}
BENCHMARK(BM_FrameWith500Colliders);

void BM_FrameWithColliders(benchmark::State& state) {
  auto g = coreGame();
  const int count = static_cast<int>(state.range(0));
  addDrifters(*g, count, sameDensity(count));
  g->frame();
  for (auto _ : state) g->frame();
}
BENCHMARK(BM_FrameWithColliders)->Arg(10)->Arg(100)->Arg(300)->Arg(1000);

void BM_FrameWithCollidersFloor(benchmark::State& state) {
  auto g = coreGame();
  const int count = static_cast<int>(state.range(0));
  addDrifters(*g, count, sameDensity(count));
  g->frame();
  bench::FlatBoxes boxes(g->world());
  for (auto _ : state) benchmark::DoNotOptimize(boxes.step());
}
BENCHMARK(BM_FrameWithCollidersFloor)->Arg(10)->Arg(100)->Arg(300)->Arg(1000);

}  // namespace
}  // namespace rr
