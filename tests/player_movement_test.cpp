// The cockroach's entry walk, its movement under the pointer and the stick, firing, labels,
// animation, blink and freezing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/entities/bullet_script.h"
#include "game/generator/obstacle_loop_script.h"
#include "tests/support/player_rig.h"

namespace rr {
namespace {

using test::PlayerRig;

// Objects with the tag but no BulletScript are left out. Nothing here filters objects waiting to
// be destroyed, so a caller that destroys bullets has to test destroyPending() itself.
std::vector<BulletScript*> bullets(PlayerRig& rig) {
  std::vector<BulletScript*> out;
  for (SceneObject* o : rig.game.world().findWithTag("Bullet_Player"))
    if (auto* b = o->getComponent<BulletScript>()) out.push_back(b);
  return out;
}

// ---- entry phase ----

struct EntryCase {
  const char* name;
  Vec2 start;
  Vec2 target;
  // With 0 the obstacle is switched off before the first frame, so the first tick already walks.
  int obstacleFrames;  // an "Obstacle" stays on the field through this many frames
  // Obstacle frames plus the steps of the longer axis at 20 units each, rounded up and at least
  // one. {0, 0} to {70, 10} needs 70 / 20 = 3.5, so 4 ticks; a 60 unit walk after 2 blocked frames
  // ends on 2 + 3 = 5.
  int arrivalFrame;    // the frame whose tick ends the entry phase
};

class PlayerEntry : public ::testing::TestWithParam<EntryCase> {};

// Runs the entry phase frame by frame instead of through startPlay(), because the ticks before
// play are what is tested. Both flags are checked on every frame, so an arrival one tick early or
// late fails as well as a wrong end position.
TEST_P(PlayerEntry, WalksToItsPostOnceNoObstacleIsLeftAndSwitchesTheGeneratorOn) {
  const EntryCase& c = GetParam();
  PlayerRig rig;
  auto& generator = rig.field->addComponent<ObstacleLoopScript>();
  rig.roach->SCRIPT_OBSTACLE_LOOP = &generator;
  rig.roach->START_X = c.start.x;
  rig.roach->START_Y = c.start.y;
  rig.roach->TARGET_X = c.target.x;
  rig.roach->TARGET_Y = c.target.y;
  SceneObject& rock = rig.game.world().createObject("ROCK");
  rock.setTag("Obstacle");

  for (int frame = 1; frame <= c.arrivalFrame; ++frame) {
    // Switched off before the frame runs, so this same frame is the first one that may walk.
    if (frame == c.obstacleFrames + 1) rock.setActive(false);
    rig.game.frame();
    bool arrived = frame == c.arrivalFrame;
    // The end of the entry phase and the start of the generator have to fall in one tick: one flag
    // drops exactly when the other rises.
    EXPECT_EQ(rig.roach->boolIsInitail, !arrived) << "frame " << frame;
    EXPECT_EQ(generator.boolIsActive, arrived) << "frame " << frame;
    if (frame <= c.obstacleFrames) {
      // Held at the start: no step, no animation, "PLEASE WAIT" stays.
      EXPECT_EQ(rig.roach->floatX, c.start.x);
      EXPECT_EQ(rig.roach->floatY, c.start.y);
      EXPECT_EQ(rig.roach->intFrameDelay, 0);
      EXPECT_EQ(rig.score->text(), "PLEASE WAIT");
      EXPECT_FALSE(rig.music->isPlayMusicPlay());
    } else {
      // Label and music change on the first tick without an obstacle, not on arrival. In
      // WaitsThenWalks that is frame 3, two frames before the post is reached.
      EXPECT_NE(rig.score->text(), "PLEASE WAIT");
      EXPECT_TRUE(rig.music->isPlayMusicPlay());
    }
  }
  // Exact equality is intended, as the last step is cut to the distance left: from 0 to -30 the
  // ticks give -20 and then -30, not -40.
  EXPECT_EQ(rig.roach->floatX, c.target.x);
  EXPECT_EQ(rig.roach->floatY, c.target.y);
  // floatX and floatY are the script's own position; the scene object has to show the same place
  // in the same tick.
  Vec3 shown = rig.roachObject->localPosition();
  EXPECT_EQ(shown.x, c.target.x);
  EXPECT_EQ(shown.y, c.target.y);
}

// The entry step is SPEED x INITIAL_SPEED = 20 units a tick.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerEntry,
    ::testing::Values(EntryCase{"StartOnTarget", {0, 0}, {0, 0}, 0, 1},
                      EntryCase{"StartOnTargetWaitsForTheObstacle", {0, 0}, {0, 0}, 3, 4},
                      EntryCase{"XArrivesBeforeY", {0, -700}, {50, -600}, 0, 5},
                      EntryCase{"YArrivesBeforeX", {0, 0}, {70, 10}, 0, 4},
                      EntryCase{"OvershootStopsOnTheTarget", {0, 0}, {-30, 0}, 0, 2},
                      EntryCase{"WaitsThenWalks", {0, -700}, {0, -640}, 2, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the movement rule under the pointer ----

struct DragCase {
  const char* name;
  Vec2 startAt;
  Vec2 press;
  Vec2 drag;
  // Position after the single drag frame, which has to hold through one more frame with the
  // pointer still.
  Vec2 expected;
};

class PlayerDrag : public ::testing::TestWithParam<DragCase> {};

// The press only sets the point from which the drag is measured. Each later tick moves by the
// pointer's change in pixels, capped at 5 on each axis, and is then held within 300 units of the
// centre.
TEST_P(PlayerDrag, FirstTouchFiresWithoutMovingThenTheDragMovesCappedAndBounded) {
  const DragCase& c = GetParam();
  PlayerRig rig;
  rig.startPlay();
  // Written after startPlay(), since the entry walk sets the position itself and would otherwise
  // overwrite these values.
  rig.roach->floatX = c.startAt.x;
  rig.roach->floatY = c.startAt.y;

  rig.game.input().mouseHeld = true;
  rig.game.input().mousePosition = c.press;
  rig.game.frame();
  EXPECT_EQ(rig.roach->floatX, c.startAt.x);
  EXPECT_EQ(rig.roach->floatY, c.startAt.y);
  EXPECT_EQ(bullets(rig).size(), 1u) << "the first touch counts as fire input";

  rig.game.input().mousePosition = c.drag;
  rig.game.frame();
  EXPECT_FLOAT_EQ(rig.roach->floatX, c.expected.x);
  EXPECT_FLOAT_EQ(rig.roach->floatY, c.expected.y);

  // The drag beyond the cap is dropped: holding still moves nothing more.
  rig.game.frame();
  EXPECT_FLOAT_EQ(rig.roach->floatX, c.expected.x);
  EXPECT_FLOAT_EQ(rig.roach->floatY, c.expected.y);
  // Each of the three held frames fired once, including the last, in which the pointer stood
  // still.
  EXPECT_EQ(bullets(rig).size(), 3u);
}

// The cap works per axis: a drag of (-60, -3) gives (-5, -3), with no scaling of the shorter side.
// The bound comes on top of it: 298 + 5 = 303 ends at 300, and 299 + 4 = 303 does too.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDrag,
    ::testing::Values(DragCase{"HundredPixelsRightCappedAtFive", {0, 0}, {100, 100}, {200, 100}, {5, 0}},
                      DragCase{"ThreePixels", {0, 0}, {100, 100}, {103, 100}, {3, 0}},
                      DragCase{"EachAxisCappedByItself", {0, 0}, {300, 300}, {240, 297}, {-5, -3}},
                      DragCase{"StopsAtMaxX", {298, 0}, {100, 100}, {200, 100}, {300, 0}},
                      DragCase{"StopsAtMinX", {-298, 0}, {100, 100}, {0, 100}, {-300, 0}},
                      DragCase{"StopsAtMaxY", {0, 299}, {100, 100}, {100, 104}, {0, 300}},
                      DragCase{"StopsAtMinY", {0, -299}, {100, 100}, {100, 50}, {0, -300}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first frame is the press and uncovers nothing; the second, with the pointer unmoved,
// uncovers one block. Revealing therefore depends on the touch being held, not on movement.
TEST(PlayerPointer, HeldStillKeepsRevealingWhereTheCockroachIs) {
  PlayerRig rig;
  rig.startPlay();
  rig.game.input().mouseHeld = true;
  rig.game.input().mousePosition = {100, 100};
  rig.game.frame();
  rig.game.frame();
  int atCentre = rig.uncoveredPixels();
  EXPECT_EQ(atCentre, 32 * 32);

  // Moved by something else, the still touch uncovers at the new place on the next tick.
  rig.roach->floatX = 200;
  rig.game.frame();
  // The blocks start at mask columns 256 and 416 and are 32 wide, so they do not overlap and the
  // counts simply add up.
  EXPECT_EQ(rig.uncoveredPixels(), 2 * 32 * 32);
  // Cursor x 200 maps to column (200 + 320) x 0.8 = 416; y is still 0, which is row 256.
  EXPECT_FALSE(sameColor(rig.roach->COLOR_BG_PIXELs[256 * 512 + 416], Color{}));
}

// ---- the stick ----

struct StickCase {
  const char* name;
  double frameSeconds;
  // The full stick moves 250 units a second before the cap: 250 / 60 is about 4.17 and passes, 250
  // / 30 is about 8.33 and is cut to 5.
  float expectedX;
};

class PlayerStick : public ::testing::TestWithParam<StickCase> {};

// Unlike the pointer, the stick needs no first frame to set a reference: a single frame both moves
// the cockroach and uncovers a whole block.
TEST_P(PlayerStick, MovesByTheFrameTimeAndRevealsWithoutFiring) {
  const StickCase& c = GetParam();
  test::TestGameOptions options;
  options.frameSeconds = c.frameSeconds;
  PlayerRig rig(options);
  rig.startPlay();
  rig.game.input().gamepad.leftStick = {1, 0};
  rig.game.frame();
  EXPECT_NEAR(rig.roach->floatX, c.expectedX, 1e-3);
  EXPECT_EQ(rig.roach->floatY, 0);
  EXPECT_EQ(rig.uncoveredPixels(), 32 * 32);
  EXPECT_TRUE(bullets(rig).empty()) << "the stick is no fire input";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerStick,
                         ::testing::Values(StickCase{"SixtiethOfASecond", 1.0 / 60, 250.0f / 60},
                                           StickCase{"ThirtiethCappedAtFive", 1.0 / 30, 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drag of 100 pixels and the stick's 8.33 units are each cut to 5 before they are added, so
// the tick moves 10. A cap on the sum would give 5.
TEST(PlayerStick, AndPointerInOneTickAreTwoSourcesEachCappedByItself) {
  test::TestGameOptions options;
  options.frameSeconds = 1.0 / 30;
  PlayerRig rig(options);
  rig.startPlay();
  rig.game.input().mouseHeld = true;
  rig.game.input().mousePosition = {100, 100};
  rig.game.frame();
  rig.game.input().mousePosition = {200, 100};
  // The stick is pushed only after the press frame; pushed earlier it would already have moved the
  // cockroach and spoiled the expected 10.
  rig.game.input().gamepad.leftStick = {1, 0};
  rig.game.frame();
  EXPECT_FLOAT_EQ(rig.roach->floatX, 10);
}

// ---- firing ----

struct FireCase {
  const char* name;
  float bulletTime;
  bool west;
  bool south;
  std::vector<int> heldTicks;  // alternating runs: held, released, held, ...
  std::vector<int> fireTicks;  // ticks (counted from 1) on which a bullet appears
};

class PlayerFire : public ::testing::TestWithParam<FireCase> {};

// Only ticks with fire input are counted, and a release does not reset the count. For runs {7, 5,
// 3} the count reaches 7 at tick 7, rests through tick 12 and gets to 10 at tick 15, where the
// bullet appears.
TEST_P(PlayerFire, CountsTicksOfFireInput) {
  const FireCase& c = GetParam();
  PlayerRig rig;
  rig.roach->BULLET_TIME = c.bulletTime;
  rig.roach->SCREEN_H = 1000000;  // the bullets stay on the field to be counted
  rig.startPlay();
  std::vector<int> fired;
  int tick = 0;
  size_t seen = 0;
  for (size_t run = 0; run < c.heldTicks.size(); ++run) {
    // Even runs are held and odd ones released, so each list starts with a held run.
    bool held = run % 2 == 0;
    rig.game.input().gamepad.west = held && c.west;
    rig.game.input().gamepad.south = held && c.south;
    for (int i = 0; i < c.heldTicks[run]; ++i) {
      rig.game.frame();
      ++tick;
      size_t now = bullets(rig).size();
      // Every new bullet adds its own entry. Two bullets in one tick would list that tick twice,
      // which is how BothButtonsFireAtOneRate would notice a double shot.
      for (; seen < now; ++seen) fired.push_back(tick);
    }
  }
  EXPECT_EQ(fired, c.fireTicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerFire,
    ::testing::Values(FireCase{"HeldFiresEveryTenth", 10, true, false, {30}, {10, 20, 30}},
                      FireCase{"ReleaseKeepsTheCount", 10, true, false, {7, 5, 3}, {15}},
                      FireCase{"BothButtonsFireAtOneRate", 10, true, true, {20}, {10, 20}},
                      FireCase{"SouthAlone", 10, false, true, {10}, {10}},
                      FireCase{"BulletTimeOneFiresEveryTick", 1, true, false, {3}, {1, 2, 3}},
                      FireCase{"BulletTimeZeroFiresEveryTick", 0, false, true, {2}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SideCase {
  const char* name;
  // True sends the bullet up and false sends it sideways.
  bool sideMove;
  Vec2 offset;
  // The bullet subtracts its speed from its position, so {0, -20} climbs by 20 units a tick.
  Vec2 speed;
};

class PlayerBullet : public ::testing::TestWithParam<SideCase> {};

// Fires once to get past the press frame, removes that bullet, then fires again during a tick that
// also moves the cockroach. Only the second shot can tell the shown position from the newly
// computed one.
TEST_P(PlayerBullet, StartsFromTheShownPositionOnTheCockroachsParent) {
  const SideCase& c = GetParam();
  PlayerRig rig;
  rig.roach->SIDE_MOVE = c.sideMove;
  rig.startPlay();
  rig.game.input().mouseHeld = true;
  rig.game.input().mousePosition = {100, 100};
  rig.game.frame();
  ASSERT_EQ(bullets(rig).size(), 1u);
  for (SceneObject* o : rig.game.world().findWithTag("Bullet_Player")) rig.game.world().destroy(o);
  rig.game.frame(0);

  // This tick moves the cockroach by 5; the bullet starts from where it was shown.
  rig.game.input().mousePosition = {105, 100};
  rig.game.frame();
  EXPECT_EQ(rig.roach->floatX, 5);
  std::vector<BulletScript*> shot;
  // The bullet destroyed above must not be taken for the new one.
  for (BulletScript* b : bullets(rig))
    if (!b->object().destroyPending()) shot.push_back(b);
  ASSERT_EQ(shot.size(), 1u);
  BulletScript& b = *shot[0];
  EXPECT_EQ(b.object().parent(), rig.field);
  EXPECT_EQ(b.object().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(b.W, 32);
  EXPECT_EQ(b.H, 32);
  EXPECT_EQ(b.SPEED_X, c.speed.x);
  EXPECT_EQ(b.SPEED_Y, c.speed.y);
  EXPECT_EQ(b.SCRIPT_MAIN_GAME.get(), rig.main);
  // The spawn places the bullet; its first own tick may already have moved it by its speed.
  float movedX = b.floatX - c.offset.x, movedY = b.floatY - c.offset.y;
  // Both results are accepted because the order in which the new bullet and its shooter tick is
  // not part of the rule. The offset is taken from x 0: a sideways shot starts at 64, and 69 would
  // mean the moved position was used.
  EXPECT_TRUE((movedX == 0 && movedY == 0) || (movedX == -c.speed.x && movedY == -c.speed.y))
      << b.floatX << ", " << b.floatY;
  auto* own = rig.roachObject->getComponent<BoxCollider>();
  auto* theirs = b.object().getComponent<BoxCollider>();
  ASSERT_TRUE(own && theirs);
  // The pair has to be ignored by the physics, or the cockroach could touch its own bullet.
  EXPECT_TRUE(rig.game.engine().physics().ignored(*own, *theirs));
  EXPECT_GE(rig.plays("sound_attack"), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerBullet,
                         ::testing::Values(SideCase{"Upward", true, {0, 64}, {0, -20}},
                                           SideCase{"Sideways", false, {64, 0}, {-20, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The "point" template carries no BulletScript. The copy is made before that is noticed and is
// left in the world, while the attack sound is not played.
TEST(PlayerBullet, ACopyWithoutBulletBehaviourStopsFiringSilently) {
  PlayerRig rig;
  rig.roach->PREFAB_BULLET_PLAYER = &rig.game.engine().scenes().templ("point");
  rig.startPlay();
  rig.game.input().gamepad.west = true;
  rig.game.frame();
  EXPECT_EQ(rig.game.world().countWithTag("Point"), 1) << "the copy stays as created";
  EXPECT_EQ(rig.plays("sound_attack"), 0);
}

// ---- labels ----

TEST(PlayerLabels, StatusScoreFrameRateAndExtraLives) {
  test::TestGameOptions options;
  options.settings = {{"INITIAL", 1}, {"SCORE", 1200}, {"HI_SCORE", 5000}, {"LEVEL", 3}};
  PlayerRig rig(options);
  rig.roach->SHOW_FRAME_RATE = true;
  rig.startPlay();
  EXPECT_EQ(rig.status->text(), "HP 3/3\nLV 3");
  // The line break comes first because no scene name is set yet, which leaves the top line empty.
  // The closing 40 is the frame rate and disappears once SHOW_FRAME_RATE is off.
  EXPECT_EQ(rig.score->text(), "\n SCORE : 1200 - HI : 5000 40");
  EXPECT_EQ(rig.coins->text(), "x0");

  rig.roach->CURRENT_SCENE = "STAGE 2";
  rig.roach->SHOW_FRAME_RATE = false;
  // Changed during play on purpose: the label has to follow the store from tick to tick, not a
  // value read at the start.
  rig.game.store().setInt("COIN1UP", 2);
  rig.roach->floatHP = 1.9f;  // shown truncated
  rig.game.frame();
  EXPECT_EQ(rig.status->text(), "HP 1/3\nLV 3");
  EXPECT_EQ(rig.score->text(), "STAGE 2\n SCORE : 1200 - HI : 5000");
  EXPECT_EQ(rig.coins->text(), "x2");
  EXPECT_EQ(rig.main->PLAYER_X, rig.roach->floatX);
  EXPECT_EQ(rig.main->PLAYER_Y, rig.roach->floatY);
}

TEST(PlayerLabels, StartShowsHitPointsAndPleaseWait) {
  PlayerRig rig;
  // The obstacle holds the player in the entry phase, so the first labels can be read before the
  // score line replaces "PLEASE WAIT".
  rig.game.world().createObject("ROCK").setTag("Obstacle");
  rig.game.frame();
  EXPECT_EQ(rig.status->text(), "HP 3/3\nLV 0");
  EXPECT_EQ(rig.score->text(), "PLEASE WAIT");
  EXPECT_EQ(rig.roach->floatHP, 3);
  EXPECT_EQ(rig.roach->floatMaxHP, 3);
  EXPECT_TRUE(rig.roach->isMaxHP());
}

// ---- animation, blink and overlays ----

TEST(PlayerAnimation, StepsThroughTheFramesEveryFrameDelayTicks) {
  PlayerRig rig;
  rig.roach->FRAME_DELAY = 2;
  rig.startPlay();  // tick 1
  std::vector<int> frames{rig.roach->intFrame};
  for (int i = 0; i < 5; ++i) {
    rig.game.frame();
    frames.push_back(rig.roach->intFrame);
  }
  // The first entry is the state after startPlay(). With a delay of 2 the frame changes on ticks
  // 2, 4 and 6 and wraps from 1 back to 0.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 0, 0, 1}));
  EXPECT_EQ(rig.roachObject->getComponent<SpriteRenderer>()->sprite(),
            rig.roach->ANIMATIONS_COCKROACH[1]);
}

// Both counters drop before they are looked at: 60 shows as 59 on the first tick and reaches 0 on
// the sixtieth, which leaves 59 ticks with overlays.
TEST(PlayerAnimation, GraceBlinksAndBothOverlaysShowFiftyNineTicks) {
  PlayerRig rig;
  rig.startPlay();
  rig.roach->intDamageTime = 60;
  rig.roach->intCoin1UPTime = 60;
  auto* body = rig.roachObject->getComponent<SpriteRenderer>();
  for (int tick = 1; tick <= 59; ++tick) {
    rig.game.frame();
    int left = 60 - tick;
    EXPECT_TRUE(rig.damageOverlay->enabled()) << tick;
    EXPECT_TRUE(rig.coinOverlay->enabled()) << tick;
    // The body is drawn while the remaining count is odd: visible at 59, hidden at 58. At 0 the
    // blink is over and the body is shown although 0 is even.
    EXPECT_EQ(body->enabled(), left % 2 == 1) << tick;
  }
  rig.game.frame();
  EXPECT_FALSE(rig.damageOverlay->enabled());
  EXPECT_FALSE(rig.coinOverlay->enabled());
  EXPECT_TRUE(body->enabled());
  rig.game.frame(3);
  EXPECT_EQ(rig.roach->intDamageTime, -3) << "the countdown goes on below zero";
}

// ---- frozen ----

struct FreezeCase {
  const char* name;
  bool stop;
  bool pause;
};

class PlayerFrozen : public ::testing::TestWithParam<FreezeCase> {};

// Each flag has to freeze the player by itself. The pointer is pressed and then dragged and the
// fire button is held, so movement, reveal and firing would all show up if a tick got through.
TEST_P(PlayerFrozen, NothingChangesFromTickToTick) {
  PlayerRig rig;
  rig.startPlay();
  rig.roach->intDamageTime = 30;
  rig.main->STOP = GetParam().stop;
  rig.main->PAUSE = GetParam().pause;
  int frame = rig.roach->intFrame, delay = rig.roach->intFrameDelay;
  rig.game.input().mouseHeld = true;
  rig.game.input().mousePosition = {100, 100};
  rig.game.input().gamepad.west = true;
  rig.game.frame();
  rig.game.input().mousePosition = {200, 200};
  rig.game.frame(20);
  EXPECT_EQ(rig.roach->floatX, 0);
  EXPECT_EQ(rig.roach->floatY, 0);
  EXPECT_EQ(rig.roach->intFrame, frame);
  EXPECT_EQ(rig.roach->intFrameDelay, delay);
  // The grace time is frozen too, so a pause does not use it up.
  EXPECT_EQ(rig.roach->intDamageTime, 30);
  EXPECT_EQ(rig.uncoveredPixels(), 0);
  EXPECT_TRUE(bullets(rig).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerFrozen,
                         ::testing::Values(FreezeCase{"Paused", false, true},
                                           FreezeCase{"Stopped", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start still places the cockroach at START_X, but without a controller no tick gets as far as
// the entry walk, so it stays in the entry phase at 40.
TEST(PlayerFrozen, WithoutControllerTheTickDoesNothing) {
  PlayerRig rig;
  rig.roach->SCRIPT_MAIN_GAME = nullptr;
  rig.roach->START_X = 40;
  rig.game.frame(5);
  EXPECT_TRUE(rig.roach->boolIsInitail);
  EXPECT_EQ(rig.roach->floatX, 40);
  EXPECT_EQ(rig.roachObject->localPosition().x, 40);
}

}  // namespace
}  // namespace rr
