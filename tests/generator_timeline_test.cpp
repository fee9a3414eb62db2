// The generator's timeline: formation slots paced by the counter, the phase changes with no slot
// filled, obstacle slots opened by the base-obstacle notices, and freezing.
#include <gtest/gtest.h>

#include "tests/generator_fixture.h"

namespace rr {
namespace {

// Steps the generator frame by frame through its alternating phases and checks what each frame
// creates and how the counters move. intSpawnMode is 1 in a formation phase, where
// intSpawnEnemyTime paces ten slots, and 0 in an obstacle phase, where boolIsSpawnObstacle opens
// five. A used slot shows as intSpawnCount dropping by one. New objects are told from old ones by
// taking lastId() before a frame and passing it to madeSince() after it, so the mark has to be
// taken before the frame runs.
class GeneratorTimeline : public ::testing::Test {
 protected:
  // Formations only, with every slot a plain one: no block rows or items are allowed.
  void plainSlots() {
    // With both allowances at zero a slot can only hold enemies, so enemiesSince() above zero
    // proves it was filled. A new formation phase sets both back to 2, so this has to be called
    // again after each change.
    g.loop->intSpawnEnemyBlockCount = 0;
    g.loop->intSpawnItemCount = 0;
  }
  int enemiesSince(uint64_t mark) {
    return static_cast<int>(g.madeSince<Enemy1Script>(mark).size() +
                            g.madeSince<Enemy2Script>(mark).size());
  }

  test::GeneratorGame g;
};

TEST_F(GeneratorTimeline, FirstFormationInTheFirstUnpausedTick) {
  ObstacleLoopScript& loop = *g.loop;
  EXPECT_EQ(loop.intSpawnMode, 1);
  EXPECT_EQ(loop.intSpawnCount, 10);
  EXPECT_EQ(loop.intSpawnEnemyBlockCount, 2);
  EXPECT_EQ(loop.intSpawnItemCount, 2);
  g.main->PAUSE = true;
  g.game.frame(7);
  EXPECT_EQ(loop.intSpawnCount, 10);
  EXPECT_EQ(g.count("Enemy") + g.count("Enemy_Block") + g.count("Item"), 0);
  g.main->PAUSE = false;
  g.game.frame();
  EXPECT_EQ(loop.intSpawnCount, 9);
  EXPECT_GT(g.count("Enemy") + g.count("Enemy_Block"), 0);
  EXPECT_EQ(loop.intSpawnEnemyTime, 20);
}

// The grace before the first formation counts only the ticks the generator runs: a pause (or a
// switched-off generator) during it puts the first formation off by as many frames.
struct GraceCase {
  const char* name;
  int32_t delay;
  int pausedFrames;  // paused after the first counted tick
  int switchedOffFrames;
};

class GeneratorGrace : public ::testing::TestWithParam<GraceCase> {};

TEST_P(GeneratorGrace, FirstFormationComesAfterTheCountedGrace) {
  const GraceCase& c = GetParam();
  test::GeneratorGame g(test::fieldGameOptions(), c.delay);
  const int expected = c.delay + 1 + c.pausedFrames + c.switchedOffFrames;
  int first = 0;
  for (int frame = 1; frame <= expected + 5 && first == 0; ++frame) {
    g.main->PAUSE = frame > 1 && frame <= 1 + c.pausedFrames;
    g.loop->setActive(!(frame > 1 && frame <= 1 + c.switchedOffFrames));
    g.game.frame();
    if (g.loop->intSpawnCount == 9) first = frame;
  }
  EXPECT_EQ(first, expected);
  EXPECT_GT(g.count("Enemy") + g.count("Enemy_Block"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratorGrace,
                         ::testing::Values(GraceCase{"NoneAsBefore", 0, 0, 0},
                                           GraceCase{"OneTick", 1, 0, 0},
                                           GraceCase{"FortyTicks", 40, 0, 0},
                                           GraceCase{"PausedMidway", 40, 7, 0},
                                           GraceCase{"SwitchedOffMidway", 40, 0, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorTimeline, SwitchedOffOrStoppedItCountsNothing) {
  ObstacleLoopScript& loop = *g.loop;
  g.game.frame(5);
  // The counter is partway down here, so a frame that still counted would change it. The 40 frames
  // are twice the gap between slots, so a slot would also have come due.
  int time = loop.intSpawnEnemyTime;
  loop.setActive(false);
  g.game.frame(40);
  EXPECT_EQ(loop.intSpawnEnemyTime, time);
  EXPECT_EQ(loop.intSpawnCount, 9);
  loop.setActive(true);
  g.main->STOP = true;
  g.game.frame(40);
  EXPECT_EQ(loop.intSpawnEnemyTime, time);
  g.main->STOP = false;
  // isPause() answers true when there is no controller, so a missing one freezes the counter as
  // STOP does.
  loop.SCRIPT_MAIN_GAME = nullptr;
  g.game.frame(40);
  EXPECT_EQ(loop.intSpawnEnemyTime, time);
  EXPECT_TRUE(loop.isPause());
}

// One whole cycle: ten formation slots 20 counted frames apart, the phase change, five obstacle
// slots opened by the notices, and back to a formation phase.
TEST_F(GeneratorTimeline, OneCycleOfBothPhases) {
  ObstacleLoopScript& loop = *g.loop;
  plainSlots();
  std::vector<int> slotFrames;
  int phaseChange = 0;
  // Slots fall at 1 + 20k, so the tenth is at 181 and the timer next runs out at 201. If the
  // change came later, phaseChange would still be 0 after the loop.
  for (int frame = 1; frame <= 201; ++frame) {
    uint64_t mark = g.lastId();
    int before = loop.intSpawnCount;
    g.game.frame();
    // The mode is tested before the count because the change also refills intSpawnCount from 0 to
    // 5, which would otherwise pass for a used slot.
    if (loop.intSpawnMode == 0) {
      phaseChange = frame;
      EXPECT_EQ(enemiesSince(mark), 0) << "the phase change fills no slot";
      break;
    }
    if (loop.intSpawnCount != before) {
      slotFrames.push_back(frame);
      EXPECT_GT(enemiesSince(mark), 0) << "slot at frame " << frame;
    } else {
      EXPECT_EQ(enemiesSince(mark), 0);
    }
  }
  EXPECT_EQ(slotFrames, (std::vector<int>{1, 21, 41, 61, 81, 101, 121, 141, 161, 181}));
  EXPECT_EQ(phaseChange, 201);
  EXPECT_EQ(loop.intSpawnCount, 5);
  EXPECT_EQ(loop.intSpawnTarget, 5);
  EXPECT_EQ(loop.intSpawnEnemyBlockCount, 0);
  EXPECT_EQ(loop.intSpawnItemCount, 0);
  // Both coordinates at -1 is the state before a phase has drawn a lane, so the first obstacle has
  // no distance to keep.
  EXPECT_EQ(loop.floatPreviousX, -1.0f);
  EXPECT_EQ(loop.floatPreviousY, -1.0f);
  // The change itself opens the first slot, as there is no earlier obstacle to give a notice.
  EXPECT_TRUE(loop.boolIsSpawnObstacle);

  // The first obstacle and its point in the next tick.
  uint64_t mark = g.lastId();
  g.game.frame();
  ASSERT_EQ(g.madeSince<ObstacleScript>(mark).size(), 1u);
  ASSERT_EQ(g.madeSince<PointScript>(mark).size(), 1u);
  EXPECT_EQ(loop.intSpawnCount, 4);

  // Each later slot opens with the notice of the obstacle before it, in that frame or the next.
  for (int slot = 2; slot <= 5; ++slot) {
    // The mark still dates from before the frame that made this obstacle; a later one would leave
    // the list empty and back() invalid.
    ObstacleScript* last = g.madeSince<ObstacleScript>(mark).back();
    int frames = 0;
    // The limit of 500 turns a notice that does not come into a failed check instead of an endless
    // loop.
    while (last->boolIsBaseObstacle && frames < 500) {
      mark = g.lastId();
      g.game.frame();
      ++frames;
      ASSERT_TRUE(g.madeSince<ObstacleScript>(mark).empty() || !last->boolIsBaseObstacle);
    }
    ASSERT_FALSE(last->boolIsBaseObstacle) << "no notice for slot " << slot;
    // 424 - 5 * 85 = -1 reaches the mark at x = 0 in the obstacle's 85th tick.
    EXPECT_EQ(frames, 85);
    // If the generator ticks before the obstacle, it sees the notice one frame later, so another
    // frame is run only when the slot is still empty.
    if (g.madeSince<ObstacleScript>(mark).empty()) {
      mark = g.lastId();
      g.game.frame();
    }
    ASSERT_EQ(g.madeSince<ObstacleScript>(mark).size(), 1u) << "slot " << slot;
    EXPECT_EQ(g.madeSince<PointScript>(mark).size(), 1u);
    EXPECT_EQ(loop.intSpawnCount, 5 - slot);
  }

  // The fifth obstacle's notice brings the formation phase back, with no slot filled.
  ObstacleScript* fifth = g.madeSince<ObstacleScript>(0).back();
  while (fifth->boolIsBaseObstacle) g.game.frame();
  // The extra frame is conditional because one too many would already count the new timer down
  // from 20.
  if (loop.intSpawnMode == 0) g.game.frame();
  EXPECT_EQ(loop.intSpawnMode, 1);
  EXPECT_EQ(loop.intSpawnCount, 10);
  EXPECT_EQ(loop.intSpawnEnemyBlockCount, 2);
  EXPECT_EQ(loop.intSpawnItemCount, 2);
  EXPECT_EQ(loop.intSpawnEnemyTime, 20);
  EXPECT_FALSE(loop.boolIsSpawnObstacle);
  // The next formation comes 20 counted frames after the change.
  plainSlots();
  g.game.frame(19);
  EXPECT_EQ(loop.intSpawnCount, 10);
  g.game.frame();
  EXPECT_EQ(loop.intSpawnCount, 9);
}

// The kind is the number handed to slotFrame(): 0 a line, 1 a queue, 2 a block row, 3 an item. The
// gap is both the timer expected right after the slot and the number of frames to the next one.
struct SlotGap {
  const char* name;
  int kind;
  bool playerHurt;
  int gap;
};

// WithParamInterface adds only the parameter, since the fixture already derives from
// ::testing::Test and TestWithParam would bring in a second one.
class SlotPacing : public GeneratorTimeline, public ::testing::WithParamInterface<SlotGap> {};

TEST_P(SlotPacing, NextSlotComesTwentyOrAfterABlockRowOrAnItemThirtyCountedFramesLater) {
  const SlotGap& c = GetParam();
  // An item is sent only to a player below full hit points. At full ones the slot counts as a
  // plain one with a gap of 20.
  if (c.playerHurt) g.player->floatHP = 2;
  g.dueNextFrame();
  g.slotFrame(c.kind, 0);
  ASSERT_EQ(g.loop->intSpawnCount, 9);
  EXPECT_EQ(g.loop->intSpawnEnemyTime, c.gap);
  // Stopping one frame short and then running one more pins the gap from both sides.
  g.game.frame(c.gap - 1);
  EXPECT_EQ(g.loop->intSpawnCount, 9);
  g.game.frame();
  EXPECT_EQ(g.loop->intSpawnCount, 8);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SlotPacing,
                         ::testing::Values(SlotGap{"Line", 0, false, 20},
                                           SlotGap{"Queue", 1, false, 20},
                                           SlotGap{"BlockRow", 2, false, 30},
                                           SlotGap{"Item", 3, true, 30},
                                           SlotGap{"ItemRefusedAtFullHitPoints", 3, false, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorTimeline, LongSlotIsOneAndAHalfSlotsTruncated) {
  // 15 * 1.5 is 22.5. An odd timer is needed here, since an even one leaves no fraction to
  // truncate.
  g.loop->ENEMY_SPAWN_TIME = 15;
  g.dueNextFrame();
  g.slotFrame(2, 0);
  EXPECT_EQ(g.loop->intSpawnEnemyTime, 22);
}

TEST_F(GeneratorTimeline, AtMostTwoBlockRowsAndTwoItemsInAPhase) {
  g.player->floatHP = 1;
  // Six slots stay within the phase's ten, so no phase change refills the allowances. The third
  // request of each kind finds its allowance at zero.
  for (int kind : {2, 3, 2, 3, 2, 3}) {
    g.dueNextFrame();
    g.slotFrame(kind, 0);
  }
  EXPECT_EQ(g.count("Enemy_Block"), 6);
  EXPECT_EQ(g.count("Item"), 2);
  EXPECT_EQ(g.loop->intSpawnEnemyBlockCount, 0);
  EXPECT_EQ(g.loop->intSpawnItemCount, 0);
}

TEST_F(GeneratorTimeline, ItemDueWithoutPlayerSendsNothing) {
  // Without a player the slot is used up, but the item allowance is kept and the gap stays at the
  // plain 20.
  g.loop->SCRIPT_COCKROACH = nullptr;
  g.dueNextFrame();
  uint64_t mark = g.lastId();
  g.slotFrame(3, 0);
  EXPECT_EQ(g.loop->intSpawnCount, 9);
  EXPECT_EQ(g.loop->intSpawnItemCount, 2);
  EXPECT_EQ(g.loop->intSpawnEnemyTime, 20);
  EXPECT_EQ(g.lastId(), mark);
}

TEST_F(GeneratorTimeline, PatternOutOfRangeLeavesSlotsEmptyButPhasesStillAlternate) {
  // The pattern matters only to formations: the change still comes at frame 201, and the obstacle
  // slot in the next frame is filled.
  g.loop->PATTERN_TYPE = 6;
  uint64_t mark = g.lastId();
  g.game.frame(201);
  EXPECT_EQ(g.lastId(), mark);
  EXPECT_EQ(g.loop->intSpawnMode, 0);
  g.game.frame();
  EXPECT_EQ(g.count("Obstacle"), 1);
}

TEST_F(GeneratorTimeline, IsPauseFollowsTheControllerFlags) {
  ObstacleLoopScript& loop = *g.loop;
  EXPECT_FALSE(loop.isPause());
  g.main->STOP = true;
  EXPECT_TRUE(loop.isPause());
  g.main->STOP = false;
  g.main->PAUSE = true;
  EXPECT_TRUE(loop.isPause());
  g.main->PAUSE = false;
  loop.SCRIPT_MAIN_GAME = nullptr;
  EXPECT_TRUE(loop.isPause());
}

}  // namespace
}  // namespace rr
