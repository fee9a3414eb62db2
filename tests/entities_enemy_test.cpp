// Enemies: the firing zone and its counter, the aimed shot, facing, the kill paths with score and
// hit sounds, arrival, and the position line of the second kind.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "game/entities/bullet_script.h"
#include "game/entities/enemy1_script.h"
#include "game/entities/enemy2_script.h"
#include "tests/entities_field_fixture.h"

namespace rr {
namespace {

class EnemyTest : public ::testing::Test {
 protected:
  template <class E = Enemy1Script>
  E& enemy(Vec2 start, Vec2 target, float speedX, float speedY, float hp = 1, bool attack = true,
           const char* templ = nullptr) {
    if (!templ) templ = std::is_same_v<E, Enemy1Script> ? "enemy1" : "enemy2";
    auto& e = f.copy<E>(templ);
    e.spawnEnemy(start.x, target.x, start.y, target.y, speedX, speedY, hp, attack, f.main);
    return e;
  }
  std::vector<BulletScript*> shots() {
    std::vector<BulletScript*> out;
    for (SceneObject* o : f.world().findWithTag("Bullet_Enemy"))
      out.push_back(o->getComponent<BulletScript>());
    return out;
  }
  // The frame (1-based) of the first enemy shot, 0 when none came within `limit` frames.
  int firstShotFrame(int limit) {
    for (int n = 1; n <= limit; ++n) {
      f.game.frame();
      if (f.count("Bullet_Enemy") > 0) return n;
    }
    return 0;
  }

  test::FieldGame f;
};

struct Zone {
  const char* name;
  Vec2 start;
  Vec2 target;
  int screenW;
  Vec2 player;
  int firstShot;
};

class FiringZone : public EnemyTest, public ::testing::WithParamInterface<Zone> {};

// The counter starts at 80 and fires at 100: the first shot comes in the 20th frame in the zone.
TEST_P(FiringZone, FirstShotInTheTwentiethFrameInTheZone) {
  const Zone& z = GetParam();
  f.main->SCREEN_W = z.screenW;
  f.main->PLAYER_X = z.player.x;
  f.main->PLAYER_Y = z.player.y;
  enemy(z.start, z.target, 5, 5);
  EXPECT_EQ(firstShotFrame(300), z.firstShot);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FiringZone,
    ::testing::Values(
        // 424 - 5 * 13 = 359 is the first x inside the right half-width of 360.
        Zone{"FromTheRight", {424, 300}, {-424, 300}, 720, {0, 0}, 32},
        // 704 - 5 * 13 = 639 is the first y inside the half-height of 640.
        Zone{"FromTheTop", {100, 704}, {100, -704}, 720, {0, 0}, 32},
        // The half-width of 721 is 360: 360.5 after the first step is still outside.
        Zone{"HalfWidthOf721", {365.5f, 300}, {-424, 300}, 721, {0, 0}, 21},
        // Inside the zone's edge from the start, but only past the player from x = 1 on.
        Zone{"FromTheLeft", {-424, 300}, {424, 300}, 720, {0, 0}, 104},
        Zone{"FromTheBottom", {100, -704}, {100, 704}, 720, {0, 0}, 160}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, FramesOutsideTheZoneNeitherCountNorReset) {
  f.main->PLAYER_X = -1000;
  enemy({300, 0}, {-424, 0}, 1, 1);
  f.game.frame(15);
  ASSERT_EQ(f.count("Bullet_Enemy"), 0);
  f.main->PLAYER_X = 1000;  // the enemy is now level with or past the player
  f.game.frame(30);
  ASSERT_EQ(f.count("Bullet_Enemy"), 0);
  f.main->PLAYER_X = -1000;
  f.game.frame(4);
  EXPECT_EQ(f.count("Bullet_Enemy"), 0);
  f.game.frame();
  EXPECT_EQ(f.count("Bullet_Enemy"), 1);
}

TEST_F(EnemyTest, LaterShotsComeEveryHundredFramesInTheZone) {
  f.main->PLAYER_X = -1000;
  enemy({350, 0}, {-424, 0}, 0.5f, 0.5f);
  EXPECT_EQ(firstShotFrame(30), 20);
  f.game.frame(99);
  EXPECT_EQ(f.count("Bullet_Enemy"), 1);
  f.game.frame();
  EXPECT_EQ(f.count("Bullet_Enemy"), 2);
}

TEST_F(EnemyTest, WithoutTheAttackFlagItNeverFires) {
  f.main->PLAYER_X = -1000;
  enemy({350, 0}, {-424, 0}, 0.5f, 0.5f, 1, false);
  EXPECT_EQ(firstShotFrame(250), 0);
}

struct Aim {
  const char* name;
  Vec2 start;
  Vec2 target;
  Vec2 speed;
  Vec2 player;
  Vec2 shotSpeed;
};

class AimedShot : public EnemyTest, public ::testing::WithParamInterface<Aim> {};

TEST_P(AimedShot, FliesFromTheLastShownPositionTowardsThePlayer) {
  const Aim& a = GetParam();
  f.main->PLAYER_X = a.player.x;
  f.main->PLAYER_Y = a.player.y;
  auto& e = enemy(a.start, a.target, a.speed.x, a.speed.y);
  e.floatTimeOfBullet = 99;  // the next frame in the zone fires
  f.game.frame();
  auto list = shots();
  ASSERT_EQ(list.size(), 1u);
  BulletScript& b = *list[0];
  // Fired before this tick's move was shown: from the spawn position.
  EXPECT_EQ(b.floatX, a.start.x);
  EXPECT_EQ(b.floatY, a.start.y);
  EXPECT_NEAR(b.SPEED_X, a.shotSpeed.x, 1e-4);
  EXPECT_NEAR(b.SPEED_Y, a.shotSpeed.y, 1e-4);
  EXPECT_EQ(b.W, 32.0f);
  EXPECT_EQ(b.H, 32.0f);
  EXPECT_EQ(b.SCREEN_W, 720);
  EXPECT_EQ(b.SCREEN_H, 1280);
  EXPECT_EQ(b.SCRIPT_MAIN_GAME.get(), f.main);
  EXPECT_EQ(b.object().parent(), f.field);
  EXPECT_EQ(b.object().localScale(), (Vec3{1, 1, 1}));
  EXPECT_TRUE(f.engine().physics().ignored(*e.object().getComponent<BoxCollider>(),
                                           *b.object().getComponent<BoxCollider>()));
}

INSTANTIATE_TEST_SUITE_P(
    Shots, AimedShot,
    ::testing::Values(
        // theta = atan2(40, 30): 1.25 * 4 * (0.6, 0.8), from SPEED_X in horizontal travel.
        Aim{"HorizontalUsesSpeedX", {200, 100}, {-424, 100}, {4, 2}, {170, 60}, {3, 4}},
        // Start x equals target x: vertical, so SPEED_Y = 8 gives 1.25 * 8 * (-0.6, 0.8).
        Aim{"VerticalUsesSpeedY", {100, 500}, {100, -704}, {2, 8}, {130, 460}, {-6, 8}},
        // atan2(0, 0) = 0: the shot flies towards -x at 1.25 v.
        Aim{"PlayerAtTheShotStart", {-100, 50}, {424, 50}, {4, 4}, {-100, 50}, {5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Facing {
  const char* name;
  Vec2 start;
  Vec2 target;
  float scaleX;
};

class EnemyFacing : public EnemyTest, public ::testing::WithParamInterface<Facing> {};

TEST_P(EnemyFacing, MirroredWhileTravellingTowardsPlusX) {
  const Facing& c = GetParam();
  auto& e1 = enemy(c.start, c.target, 5, 5, 1, false);
  auto& e2 = enemy<Enemy2Script>(c.start, c.target, 5, 5, 1, false);
  f.game.frame();
  EXPECT_EQ(e1.object().localScale(), (Vec3{c.scaleX, 1, 1}));
  EXPECT_EQ(e2.object().localScale(), (Vec3{c.scaleX, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Ways, EnemyFacing,
                         ::testing::Values(Facing{"PlusX", {-424, 0}, {424, 0}, -1},
                                           Facing{"MinusX", {424, 0}, {-424, 0}, 1},
                                           Facing{"Down", {0, 704}, {0, -704}, 1},
                                           Facing{"Up", {0, -704}, {0, 704}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Kill {
  const char* name;
  bool second;  // Enemy2Script
  float hp;
  int score;
};

class KillPath : public EnemyTest, public ::testing::WithParamInterface<Kill> {
 protected:
  // A player bullet fired up through the enemy at the origin; true when the enemy used it up.
  bool shoot() {
    auto& b = f.copy<BulletScript>("bullet_player");
    b.spawnBullet(0, -150, 32, 32, 0, -20, 720, 1280, f.main);
    uint64_t id = b.object().id();
    f.game.frame(12);  // at y = 90 by now, past the enemy
    return !f.alive(id);
  }
};

TEST_P(KillPath, EveryBulletCostsOneHitPointWithOneHitSoundAndTheLastOneScores) {
  const Kill& k = GetParam();
  f.main->PLAYER_Y = -1000;
  // Speed 0 along a way: it stands at the origin and never arrives.
  Behaviour* e = k.second ? static_cast<Behaviour*>(&enemy<Enemy2Script>({0, 0}, {-424, 0}, 0, 0, k.hp, false))
                          : static_cast<Behaviour*>(&enemy({0, 0}, {-424, 0}, 0, 0, k.hp, false));
  auto state = [&] {
    if (auto* a = dynamic_cast<Enemy1Script*>(e)) return std::pair{a->floatHP, a->boolIsDead};
    auto* b = dynamic_cast<Enemy2Script*>(e);
    return std::pair{b->floatHP, b->boolIsDead};
  };
  for (int shot = 1; shot < k.hp; ++shot) {
    ASSERT_TRUE(shoot()) << "bullet " << shot;
    EXPECT_EQ(f.hitSounds(), shot);
    EXPECT_EQ(state(), (std::pair{k.hp - static_cast<float>(shot), false}));
    EXPECT_EQ(f.main->getScore(), 0);
  }
  ASSERT_TRUE(shoot()) << "the killing bullet";
  EXPECT_EQ(f.hitSounds(), static_cast<int>(k.hp));
  EXPECT_EQ(state(), (std::pair{0.0f, true}));
  EXPECT_EQ(f.main->getScore(), k.score);
  EXPECT_FALSE(e->object().getComponent<BoxCollider>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Kinds, KillPath,
                         ::testing::Values(Kill{"FirstKindOneHitPoint", false, 1, 5},
                                           Kill{"SecondKindOneHitPoint", true, 1, 10},
                                           Kill{"FirstKindThreeHitPoints", false, 3, 5},
                                           Kill{"SecondKindTwoHitPoints", true, 2, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, ABulletPassesAnEnemyInItsShrinkOut) {
  auto& e = enemy({0, 0}, {-424, 0}, 0, 0, 1, false);
  f.game.frame();
  e.enemyDead();
  auto& b = f.copy<BulletScript>("bullet_player");
  b.spawnBullet(0, -100, 32, 32, 0, -20, 720, 1280, f.main);
  uint64_t id = b.object().id();
  f.game.frame(10);
  EXPECT_TRUE(f.alive(id));
  EXPECT_EQ(b.floatY, 100.0f);
  EXPECT_EQ(f.hitSounds(), 0);
  EXPECT_EQ(f.main->getScore(), 0);
}

TEST_F(EnemyTest, ReachingTheTargetRemovesItWithoutScoreOrSound) {
  auto& e = enemy({10, 0}, {0, 0}, 5, 5);
  uint64_t id = e.object().id();
  f.game.frame();
  ASSERT_TRUE(f.alive(id));
  f.game.frame();
  EXPECT_FALSE(f.alive(id));
  EXPECT_EQ(f.main->getScore(), 0);
  EXPECT_EQ(f.hitSounds(), 0);
}

TEST_F(EnemyTest, OtherContactsAndContactsWhilePausedAreIgnored) {
  auto& e = enemy({0, 0}, {-424, 0}, 0, 0, 1, false);
  auto& enemyShot = f.copy<BulletScript>("bullet_enemy");
  enemyShot.spawnBullet(0, -100, 32, 32, 0, -20, 720, 1280, f.main);
  f.game.frame(10);
  EXPECT_FALSE(e.boolIsDead);
  f.main->PAUSE = true;
  auto& playerShot = f.copy<BulletScript>("bullet_player");
  playerShot.spawnBullet(0, 0, 32, 32, 0, -20, 720, 1280, f.main);
  f.game.frame(3);
  EXPECT_FALSE(e.boolIsDead);
  EXPECT_TRUE(f.alive(playerShot.object().id()));
  EXPECT_EQ(f.hitSounds(), 0);
}

// Lines of the form "<x> <player x>" written by the second kind.
int positionLines(const LogLines& lines, const std::string& playerX) {
  std::regex line("-?[0-9.]+ " + std::regex_replace(playerX, std::regex("\\."), "\\."));
  int n = 0;
  for (auto& l : lines) n += std::regex_match(l, line);
  return n;
}

TEST_F(EnemyTest, SecondKindLogsItsPositionOnceLevelWithOrPastThePlayerInHorizontalTravel) {
  f.main->PLAYER_X = 2.5f;
  enemy<Enemy2Script>({10, 0}, {-424, 0}, 5, 5, 1, false);
  f.game.frame(3);
  const auto& lines = f.game.logLines();
  EXPECT_EQ(positionLines(lines, "2.5"), 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "0 2.5"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "-5 2.5"), lines.end());
}

TEST_F(EnemyTest, NoPositionLinesFromTheFirstKindOrInVerticalTravel) {
  f.main->PLAYER_X = 2.5f;
  f.main->PLAYER_Y = 2.5f;
  enemy({10, 0}, {-424, 0}, 5, 5, 1, false);
  enemy<Enemy2Script>({0, 10}, {0, -424}, 5, 5, 1, false);
  f.game.frame(5);
  EXPECT_EQ(positionLines(f.game.logLines(), "2.5"), 0);
}

}  // namespace
}  // namespace rr
