// Where the play field's own pieces stand on screen: the cockroach's entry walk ends with the
// whole sprite on the picture, on every stage; and the wooden frame is painted over every sprite
// of the field, so that what crosses the picture's edge is cut off there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "game/entities/enemy1_script.h"
#include "game/flow/main_game_script.h"
#include "game/player/cockroach_script.h"
#include "platform/draw/displays.h"
#include "platform/platform.h"
#include "platform/render/scene_renderer.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// The painting order of the first quad showing `texture`, or -1.
int quadIndex(const DrawList& list, const Texture* texture) {
  for (size_t i = 0; i < list.items.size(); ++i)
    if (const auto* q = std::get_if<DrawQuad>(&list.items[i]); q && q->texture.get() == texture)
      return static_cast<int>(i);
  return -1;
}

// The screen box of the first quad showing `texture`.
std::optional<RectF> quadBox(const DrawList& list, const Texture* texture) {
  for (const DrawItem& item : list.items)
    if (const auto* q = std::get_if<DrawQuad>(&item); q && q->texture.get() == texture) {
      const Vec2 a = q->toScreen.apply({0, 0}), b = q->toScreen.apply({1, 1});
      return RectF{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
  return std::nullopt;
}

class StageEntry : public testing::TestWithParam<int> {};

TEST_P(StageEntry, TheCockroachEndsItsEntryWhollyOnThePicture) {
  const std::string n = std::to_string(GetParam());
  test::TestGame game("Stage" + n);
  auto* roach = game.object("COCKROACH")->getComponent<CockroachScript>();
  game.frame();
  for (int i = 0; i < 400 && roach->boolIsInitail; ++i) game.frame();
  ASSERT_FALSE(roach->boolIsInitail) << "the entry walk never ended";
  DrawList list;
  buildDrawList(game.world(), 720, 1280, list, game.engine().config().referenceSize);
  const auto picture = quadBox(list, game.engine().pictures().get("hidden_stage_" + n)->texture.get());
  const auto* sprite = game.object("COCKROACH")->getComponent<SpriteRenderer>()->sprite().get();
  const auto body = quadBox(list, sprite->texture.get());
  ASSERT_TRUE(picture && body);
  EXPECT_GE(body->x, picture->x);
  EXPECT_GE(body->y, picture->y);
  EXPECT_LE(body->x + body->w, picture->x + picture->w);
  EXPECT_LE(body->y + body->h, picture->y + picture->h);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageEntry, testing::Range(1, 7));

TEST(FieldFrame, IsPaintedOverTheCockroachAndAShotDownEnemyOnTheEdge) {
  test::TestGame game("Stage1");
  game.frame(2);
  SceneObject& o = game.world().instantiate(game.engine().scenes().templ("enemy1"));
  auto* enemy = o.getComponent<Enemy1Script>();
  enemy->spawnEnemy(-320, 0, 200, 200, 0, 0, 1, false, game.find<MainGameScript>("MAIN_GAME"));
  game.frame();
  enemy->floatHP = 0;  // shrinking out, in front of the living
  game.frame(2);
  DrawList list;
  buildDrawList(game.world(), 720, 1280, list, game.engine().config().referenceSize);
  auto indexOf = [&](SceneObject& shown) {
    return quadIndex(list, shown.getComponent<SpriteRenderer>()->sprite()->texture.get());
  };
  const int frame = indexOf(*game.object("PLAY_FRAME"));
  ASSERT_GE(frame, 0);
  for (SceneObject* piece : {game.object("COCKROACH"), &o}) {
    const int at = indexOf(*piece);
    ASSERT_GE(at, 0) << piece->name();
    EXPECT_LT(at, frame) << piece->name() << " is painted over the frame";
  }
}

}  // namespace
}  // namespace rr
