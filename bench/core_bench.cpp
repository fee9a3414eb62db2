// The engine's own cost per frame: an empty frame, and a frame with 500 live objects that carry
// box colliders and a behaviour that moves them, so later figures can be read against these.
#include <benchmark/benchmark.h>

#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// Drifts across the field and wraps, so the contact pairs keep changing.
class Drifter : public Behaviour {
 public:
  float vx = 0, vy = 0;
  static void describe(ComponentInfo&) {}
  void onTick() override {
    Vec3 p = object().localPosition();
    p.x += vx;
    p.y += vy;
    if (p.x > 360) p.x -= 720;
    if (p.x < -360) p.x += 720;
    if (p.y > 640) p.y -= 1280;
    if (p.y < -640) p.y += 1280;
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

void BM_FrameWith500Colliders(benchmark::State& state) {
  auto g = coreGame();
  Random r(7);
  for (int i = 0; i < 500; ++i) {
    SceneObject& o = g->world().createObject("Body");
    o.setLocalPosition({r.rangeFloat(-360, 360), r.rangeFloat(-640, 640), -1});
    o.addComponent<BoxCollider>().setSize({32, 32});
    auto& d = o.addComponent<Drifter>();
    d.vx = r.rangeFloat(-4, 4);
    d.vy = r.rangeFloat(-4, 4);
  }
  for (auto _ : state) g->frame();
}
BENCHMARK(BM_FrameWith500Colliders);

}  // namespace
}  // namespace rr
