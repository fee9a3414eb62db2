// The field reader on a field built in code: the view it makes holds what the careful player
// steers by. The cockroach's box and bounds, what hurts and what heals by tag, headings that say
// where each hazard is on the next frame, the mask laid out where the cockroach's brush lands,
// and play only while the cockroach obeys the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/players/field_reader.h"
#include "game/entities/bullet_script.h"
#include "tests/support/player_rig.h"

namespace rr {
namespace {

using test::PlayerRig;

// A rig in play, the cockroach where its entry ends.
struct InPlay : PlayerRig {
  InPlay() { startPlay(); }

  // A box of `size` centred `offset` from the cockroach, tagged `tag`.
  SceneObject& boxAt(const std::string& tag, Vec2 offset, Vec2 size) {
    SceneObject& o = game.world().createObject(tag + "_BOX");
    o.setTag(tag);
    o.setParent(field);
    Vec3 at = roachObject->localPosition();
    o.setLocalPosition({at.x + offset.x, at.y + offset.y, -1});
    o.addComponent<BoxCollider>().setSize(size);
    return o;
  }
};

TEST(FieldReader, TheCockroachsBoxBoundsStepAndTouchAreaAreTheFieldsOwn) {
  InPlay rig;
  CockroachScript& r = *rig.roach;
  r.floatHP = 2;
  FieldReader reader;
  const FieldView& view = reader.read(rig.game.world());
  ASSERT_TRUE(view.inPlay);
  // What the player checks for contacts is the collider the game checks.
  RectF own = rig.roachObject->getComponent<BoxCollider>()->worldBounds();
  EXPECT_EQ(view.roach - view.roachHalf, (Vec2{own.x, own.y}));
  EXPECT_EQ(view.roach + view.roachHalf, (Vec2{own.x + own.w, own.y + own.h}));
  EXPECT_EQ(view.lo, (Vec2{r.MIN_X, r.MIN_Y}));
  EXPECT_EQ(view.hi, (Vec2{r.MAX_X, r.MAX_Y}));
  EXPECT_EQ(view.maxStep, (Vec2{r.SPEED_X, r.SPEED_Y}));
  EXPECT_EQ(view.hp, 2);
  EXPECT_EQ(view.maxHp, r.floatMaxHP);
  // The touch area, 640 units square in the middle of the 720 by 1280 screen.
  const RectF area = view.touchArea;
  EXPECT_EQ((std::vector<float>{area.x, area.y, area.w, area.h}),
            (std::vector<float>{40, 320, 640, 640}));
}

struct TagCase {
  const char* tag;
  bool hazard;
  bool heal;
};

TEST(FieldReader, WhatHurtsAndWhatHealsIsToldByTagAndASpentBoxIsLeftOut) {
  const TagCase cases[] = {{"Enemy", true, false},        {"Obstacle", true, false},
                           {"Enemy_Block", true, false},  {"Bullet_Enemy", true, false},
                           {"Item", false, true},         {"Point", false, false},
                           {"Bullet_Player", false, false}, {"Untagged", false, false}};
  for (const TagCase& c : cases) {
    InPlay rig;
    const Vec2 offset{150, -90};
    rig.boxAt(c.tag, offset, {30, 50});
    // The same, its collider switched off: dying, or spent on the cockroach.
    rig.boxAt(c.tag, {-150, 90}, {30, 50}).getComponent<BoxCollider>()->setEnabled(false);
    FieldReader reader;
    const FieldView& view = reader.read(rig.game.world());
    const Vec2 at = view.roach + offset;
    ASSERT_EQ(view.hazards.size(), c.hazard ? 1u : 0u) << c.tag;
    ASSERT_EQ(view.heals.size(), c.heal ? 1u : 0u) << c.tag;
    if (c.hazard) {
      EXPECT_EQ(view.hazards[0].centre, at) << c.tag;
      EXPECT_EQ(view.hazards[0].half, (Vec2{15, 25})) << c.tag;
    }
    if (c.heal) {
      EXPECT_EQ(view.heals[0], at) << c.tag;
    }
  }
}

TEST(FieldReader, HeadingsSayWhereEachHazardIsOnTheNextFrame) {
  // An enemy shot of the game's own, which moves by itself, and an enemy carried by hand: the
  // shot's heading is known from the first read, the enemy's from the second.
  InPlay rig;
  SceneObject& shot = rig.game.world().instantiate(rig.game.engine().scenes().templ("bullet_enemy"));
  shot.setParent(rig.field);
  Vec3 at = rig.roachObject->localPosition();
  shot.getComponent<BulletScript>()->spawnBullet(at.x - 200, at.y + 200, 32, 32, -3, 4, 720, 1280,
                                                 rig.main);
  SceneObject& enemy = rig.boxAt("Enemy", {200, -200}, {40, 40});
  const Vec2 carried{-2, 5};
  FieldReader reader;
  FieldBox lastShot, lastEnemy;
  for (int frame = 0; frame < 4; ++frame) {
    const FieldView& view = reader.read(rig.game.world());
    ASSERT_EQ(view.hazards.size(), 2u) << "frame " << frame;
    const FieldBox shot = view.hazards[0], seen = view.hazards[1];  // in creation order
    EXPECT_EQ(shot.velocity, (Vec2{3, -4})) << "frame " << frame;
    EXPECT_EQ(seen.velocity, frame == 0 ? Vec2{} : carried) << "frame " << frame;
    if (frame > 0) {
      EXPECT_EQ(lastShot.centre + lastShot.velocity, shot.centre) << "frame " << frame;
    }
    if (frame > 1) {
      EXPECT_EQ(lastEnemy.centre + lastEnemy.velocity, seen.centre) << "frame " << frame;
    }
    lastShot = shot;
    lastEnemy = seen;
    Vec3 p = enemy.localPosition();
    enemy.setLocalPosition({p.x + carried.x, p.y + carried.y, p.z});
    rig.game.frame();
  }
}

TEST(FieldReader, TheMaskIsLaidOutWhereTheCockroachsBrushUncoversIt) {
  // The careful player aims the brush by the view's mask: the square the cockroach uncovers,
  // read through the view's origin and pixel size, is the 40 units up and right of it.
  PlayerRig rig;
  auto brush = std::make_shared<Texture>(32, 32);
  brush->setPixels(std::vector<Color>(32 * 32, Color{1, 1, 1, 1}));
  brush->apply();
  rig.roach->TEXTURE_BG_POINT = brush;
  rig.startPlay();
  FieldReader reader;
  const MaskView& fresh = reader.read(rig.game.world()).mask;
  ASSERT_NE(fresh.pixels, nullptr);
  EXPECT_EQ(fresh.owner, rig.roachObject->id());
  EXPECT_EQ(fresh.uncovered, 0);
  // Held still on the touch area: the cockroach stamps where it is.
  rig.game.input().mouseHeld = true;
  rig.game.input().mousePosition = {360, 640};
  rig.game.frame(2);

  const FieldView& view = reader.read(rig.game.world());
  const MaskView& mask = view.mask;
  ASSERT_EQ(mask.width, rig.roach->BG_PIXELS_W);
  ASSERT_EQ(mask.height, rig.roach->BG_PIXELS_H);
  int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN, uncovered = 0;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.row(y)[x].a >= 0.5f) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
        ++uncovered;
      }
  ASSERT_GT(uncovered, 0) << "nothing was stamped";
  EXPECT_EQ(mask.uncovered, uncovered);
  auto field = [&](int pixels, float origin) {
    return origin + static_cast<float>(pixels) * mask.unitsPerPixel;
  };
  // Within a pixel: the stamp starts on the pixel the cockroach is on.
  EXPECT_NEAR(field(x0, mask.origin.x), view.roach.x, mask.unitsPerPixel);
  EXPECT_NEAR(field(x1, mask.origin.x), view.roach.x + 40, mask.unitsPerPixel);
  EXPECT_NEAR(field(y0, mask.origin.y), view.roach.y, mask.unitsPerPixel);
  EXPECT_NEAR(field(y1, mask.origin.y), view.roach.y + 40, mask.unitsPerPixel);
}

struct PlayCase {
  const char* name;
  void (*set)(PlayerRig&);
  bool inPlay;
};

TEST(FieldReader, InPlayOnlyWhileTheCockroachObeysThePointer) {
  const PlayCase cases[] = {
      {"Playing", [](PlayerRig&) {}, true},
      {"EntryWalk", [](PlayerRig& r) { r.roach->boolIsInitail = true; }, false},
      {"Paused", [](PlayerRig& r) { r.main->PAUSE = true; }, false},
      {"Stopped", [](PlayerRig& r) { r.main->STOP = true; }, false},
  };
  for (const PlayCase& c : cases) {
    InPlay rig;
    c.set(rig);
    FieldReader reader;
    EXPECT_EQ(reader.read(rig.game.world()).inPlay, c.inPlay) << c.name;
  }
  // Before the cockroach has started there is nothing to steer.
  PlayerRig unstarted;
  FieldReader reader;
  const FieldView& view = reader.read(unstarted.game.world());
  EXPECT_FALSE(view.inPlay);
  EXPECT_EQ(view.mask.pixels, nullptr);
}

TEST(FieldReader, ALookupReadsTheWorldItFindsAndNothingWithoutOne) {
  InPlay rig;
  const World* world = nullptr;
  FieldLookup field = fieldFrom([&world] { return world; });
  EXPECT_EQ(field(), nullptr);
  world = &rig.game.world();
  const FieldView* view = field();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->inPlay);
  EXPECT_EQ(view->roach, (Vec2{rig.roach->floatX, rig.roach->floatY}));
}

}  // namespace
}  // namespace rr
