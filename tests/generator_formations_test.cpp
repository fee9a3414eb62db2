// The formations: which one each slot sends by PATTERN_TYPE and kind, at which speeds and hit
// points, and where every member enters and heads for.
#include <gtest/gtest.h>

#include <functional>

#include "tests/generator_fixture.h"

namespace rr {
namespace {

// What a member was spawned with.
struct Member {
  Vec2 start;
  Vec2 target;
  bool attack = false;
  bool operator==(const Member& o) const {
    return start == o.start && target == o.target && attack == o.attack;
  }
};

void PrintTo(const Member& m, std::ostream* os) {
  *os << "(" << m.start.x << ", " << m.start.y << ") -> (" << m.target.x << ", " << m.target.y
      << ")" << (m.attack ? " attacker" : "");
}

template <class T>
std::vector<Member> membersOf(const std::vector<T*>& list, test::GeneratorGame& g) {
  std::vector<Member> out;
  for (T* t : list) {
    Member m{{t->floatX, t->floatY}, {t->floatTargetX, t->floatTargetY}};
    if constexpr (requires { t->boolIsEnabledAttack; }) m.attack = t->boolIsEnabledAttack;
    EXPECT_EQ(t->object().parent(), g.field);
    EXPECT_EQ(t->object().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(t->object().localPosition(), (Vec3{m.start.x, m.start.y, -1}));
    out.push_back(m);
  }
  return out;
}

// ---- the formation table ----

struct Row {
  int pattern;
  float factor;
  // What kinds 0 to 3 send while no block row or item is allowed: members, the second enemy
  // kind or not, hit points.
  struct Send {
    size_t members;
    bool second;
    float hp;
  };
  std::array<Send, 4> byKind;
};

class FormationTable : public ::testing::TestWithParam<Row> {};

TEST_P(FormationTable, EachKindSendsItsFormationAtTheRowsSpeedFactor) {
  const Row& row = GetParam();
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    test::GeneratorGame g;
    g.loop->PATTERN_TYPE = row.pattern;
    g.loop->intSpawnEnemyBlockCount = 0;
    g.loop->intSpawnItemCount = 0;
    g.player->floatHP = 1;
    uint64_t mark = g.lastId();
    g.slotFrame(kind, 0);
    auto first = g.madeSince<Enemy1Script>(mark);
    auto second = g.madeSince<Enemy2Script>(mark);
    const Row::Send& want = row.byKind[static_cast<size_t>(kind)];
    ASSERT_EQ(first.size(), want.second ? 0u : want.members);
    ASSERT_EQ(second.size(), want.second ? want.members : 0u);
    int attackers = 0;
    auto check = [&](auto* e) {
      EXPECT_EQ(e->SPEED_X, 5.0f * row.factor);
      EXPECT_EQ(e->SPEED_Y, 5.0f * row.factor);
      EXPECT_EQ(e->floatHP, want.hp);
      attackers += e->boolIsEnabledAttack;
    };
    for (auto* e : first) check(e);
    for (auto* e : second) check(e);
    EXPECT_EQ(attackers, want.second ? static_cast<int>(want.members) : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FormationTable,
    ::testing::Values(
        Row{0, 1.0f, {{{3, false, 1}, {3, false, 1}, {3, false, 1}, {3, false, 1}}}},
        Row{1, 1.25f, {{{3, false, 1}, {3, false, 1}, {3, false, 1}, {3, false, 1}}}},
        Row{2, 1.5f, {{{3, false, 1}, {3, false, 1}, {3, false, 1}, {3, true, 1}}}},
        Row{3, 1.5f, {{{4, false, 1}, {4, false, 1}, {3, true, 1}, {3, true, 1}}}},
        Row{4, 1.75f, {{{4, false, 1}, {4, false, 1}, {3, true, 2}, {3, true, 2}}}},
        Row{5, 2.0f, {{{4, false, 1}, {4, false, 1}, {3, true, 2}, {3, true, 2}}}}),
    [](const auto& info) { return "Pattern" + std::to_string(info.param.pattern); });

TEST(FormationRules, AtFullHitPointsAnItemDrawSendsTheOtherFormationAndKeepsTheAllowance) {
  test::GeneratorGame g;
  uint64_t mark = g.lastId();
  g.slotFrame(3, 0);
  EXPECT_TRUE(g.madeSince<ItemScript>(mark).empty());
  EXPECT_EQ(g.madeSince<Enemy1Script>(mark).size(), 3u);
  EXPECT_EQ(g.loop->intSpawnItemCount, 2);
}

TEST(FormationRules, LevelRaisesTheBaseSpeedAndTheFactor) {
  // INITIAL is set so that the first-run reset does not put LEVEL back to 0.
  test::GeneratorGame g(test::fieldGameOptions({{"INITIAL", 1}, {"LEVEL", 2}}));
  EXPECT_EQ(g.loop->intLevel, 2);
  EXPECT_EQ(g.loop->floatSpeedX, 6.0f);
  EXPECT_EQ(g.loop->floatSpeedY, 6.0f);
  g.loop->PATTERN_TYPE = 5;
  uint64_t mark = g.lastId();
  g.slotFrame(0, 0);
  auto line = g.madeSince<Enemy1Script>(mark);
  ASSERT_EQ(line.size(), 4u);
  EXPECT_EQ(line[0]->SPEED_X, 6.0f * (2.0f + 0.05f * 2));
  EXPECT_NEAR(line[0]->SPEED_X, 12.6f, 1e-5);
  // Block rows travel at the level speeds whatever the row's factor.
  g.dueNextFrame();
  mark = g.lastId();
  g.slotFrame(2, 0);
  auto blocks = g.madeSince<EnemyBlockScript>(mark);
  ASSERT_EQ(blocks.size(), 3u);
  for (auto* b : blocks) {
    EXPECT_EQ(b->SPEED_X, 6.0f);
    EXPECT_EQ(b->SPEED_Y, 6.0f);
  }
}

// ---- layouts ----

struct Layout {
  const char* name;
  bool horizontal;
  int pattern;
  int kind;
  int side;
  std::function<void(test::GeneratorGame&)> arrange;
  // The members expected, from the random sequence as it stands after the kind and side draws.
  std::function<std::vector<Member>(Random&)> expect;
};

class FormationLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(FormationLayout, MembersEnterAndHeadWhereTheLayoutSays) {
  const Layout& c = GetParam();
  test::GeneratorGame g;
  g.loop->MOVE_HORIZONTAL = c.horizontal;
  g.loop->PATTERN_TYPE = c.pattern;
  if (c.arrange) c.arrange(g);
  uint64_t mark = g.lastId();
  Random after;
  g.slotFrame(c.kind, c.side, &after);
  std::vector<Member> got = membersOf(g.madeSince<Enemy1Script>(mark), g);
  for (auto& m : membersOf(g.madeSince<Enemy2Script>(mark), g)) got.push_back(m);
  for (auto& m : membersOf(g.madeSince<EnemyBlockScript>(mark), g)) got.push_back(m);
  for (auto& m : membersOf(g.madeSince<ItemScript>(mark), g)) got.push_back(m);
  EXPECT_EQ(got, c.expect(after));
}

// A line of `n` across the way: at y0 + size * i (horizontal) or x0 + size * i (vertical).
std::vector<Member> line(int n, bool horizontal, float lane, float size, float entry, float exit,
                         int attacker) {
  std::vector<Member> out;
  for (int i = 0; i < n; ++i) {
    float across = lane + size * static_cast<float>(i);
    bool attack = attacker == -1 || attacker == i;
    if (attacker == -2) attack = false;
    if (horizontal)
      out.push_back({{entry, across}, {exit, across}, attack});
    else
      out.push_back({{across, entry}, {across, exit}, attack});
  }
  return out;
}
constexpr int kEveryone = -1;
constexpr int kNobody = -2;

// A queue on `lane`: member i starts `step` * i further out than the first.
std::vector<Member> queue(int n, bool horizontal, float lane, float entry, float step, float exit,
                          int attacker) {
  std::vector<Member> out;
  for (int i = 0; i < n; ++i) {
    float along = entry + step * static_cast<float>(i);
    if (horizontal)
      out.push_back({{along, lane}, {exit, lane}, i == attacker});
    else
      out.push_back({{lane, along}, {lane, exit}, i == attacker});
  }
  return out;
}

void noBlocksOrItems(test::GeneratorGame& g) {
  g.loop->intSpawnEnemyBlockCount = 0;
  g.loop->intSpawnItemCount = 0;
}
auto playerAt(float x, float y) {
  return [x, y](test::GeneratorGame& g) {
    g.player->floatX = x;
    g.player->floatY = y;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Formations, FormationLayout,
    ::testing::Values(
        // Three in [-400, 400): the lane is drawn below 400 - 64 * 2 = 272, then the attacker.
        Layout{"Line", true, 0, 0, 0, nullptr,
               [](Random& r) {
                 float y0 = static_cast<float>(r.range(-400, 272));
                 return line(3, true, y0, 64, 424, -424, r.range(0, 3));
               }},
        Layout{"LineMirrored", true, 0, 0, 1, nullptr,
               [](Random& r) {
                 float y0 = static_cast<float>(r.range(-400, 272));
                 return line(3, true, y0, 64, -424, 424, r.range(0, 3));
               }},
        // Four in [0, 100): 100 - 192 is below the minimum, so the line starts at 0.
        Layout{"LineInANarrowRange", true, 3, 0, 0,
               [](test::GeneratorGame& g) {
                 g.loop->MIN_RANDOM_E_Y = 0;
                 g.loop->MAX_RANDOM_E_Y = 100;
               },
               [](Random& r) { return line(4, true, 0, 64, 424, -424, r.range(0, 4)); }},
        // -100 - 50.25 * 2 = -200.5 is truncated towards zero to -200.
        Layout{"TruncatedBound", true, 0, 0, 0,
               [](test::GeneratorGame& g) {
                 g.loop->E_H = 50.25f;
                 g.loop->MIN_RANDOM_E_Y = -300;
                 g.loop->MAX_RANDOM_E_Y = -100;
               },
               [](Random& r) {
                 float y0 = static_cast<float>(r.range(-300, -200));
                 return line(3, true, y0, 50.25f, 424, -424, r.range(0, 3));
               }},
        Layout{"LineVertical", false, 0, 0, 0, nullptr,
               [](Random& r) {
                 float x0 = static_cast<float>(r.range(-300, 172));
                 return line(3, false, x0, 64, 704, -704, r.range(0, 3));
               }},
        Layout{"LineVerticalMirrored", false, 0, 0, 1, nullptr,
               [](Random& r) {
                 float x0 = static_cast<float>(r.range(-300, 172));
                 return line(3, false, x0, 64, -704, 704, r.range(0, 3));
               }},
        // Every member of pattern 3 may fire; no attacker is drawn.
        Layout{"SecondKindAllAttack", true, 2, 3, 0, noBlocksOrItems,
               [](Random& r) {
                 float y0 = static_cast<float>(r.range(-400, 272));
                 return line(3, true, y0, 64, 424, -424, kEveryone);
               }},
        Layout{"BlockRowMirrored", true, 5, 2, 1, nullptr,
               [](Random& r) {
                 float y0 = static_cast<float>(r.range(-400, 272));
                 return line(3, true, y0, 64, -424, 424, kNobody);
               }},
        Layout{"BlockRowVertical", false, 0, 2, 0, nullptr,
               [](Random& r) {
                 float x0 = static_cast<float>(r.range(-300, 172));
                 return line(3, false, x0, 64, 704, -704, kNobody);
               }},
        // The side drawn was the mirrored one; the item enters by the entry edge all the same.
        Layout{"ItemFromTheEntryEdge", true, 0, 3, 1, [](test::GeneratorGame& g) { g.player->floatHP = 2; },
               [](Random& r) {
                 float y0 = static_cast<float>(r.range(-400, 400));
                 return line(1, true, y0, 64, 424, -424, kNobody);
               }},
        Layout{"ItemFromTheTopEdge", false, 0, 3, 1, [](test::GeneratorGame& g) { g.player->floatHP = 2; },
               [](Random& r) {
                 float x0 = static_cast<float>(r.range(-300, 300));
                 return line(1, false, x0, 64, 704, -704, kNobody);
               }},
        // INT32_MAX as a float is 2^31, beyond the int range: the bound saturates and the lane
        // is still drawn from the range.
        Layout{"ItemBoundAtTheIntLimit", true, 0, 3, 0,
               [](test::GeneratorGame& g) {
                 g.player->floatHP = 2;
                 g.loop->MIN_RANDOM_E_Y = 0;
                 g.loop->MAX_RANDOM_E_Y = INT32_MAX;
               },
               [](Random& r) {
                 float y0 = static_cast<float>(r.range(0, INT32_MAX));
                 return line(1, true, y0, 64, 424, -424, kNobody);
               }},
        // The player's y of 500 is held at the range's maximum, which is allowed here.
        Layout{"QueueHeldAtTheMaximum", true, 0, 1, 0, playerAt(0, 500),
               [](Random& r) { return queue(3, true, 400, 424, 64, -424, r.range(0, 3)); }},
        Layout{"QueueMirrored", true, 0, 1, 1, playerAt(0, 500),
               [](Random& r) { return queue(3, true, 400, -424, -64, 424, r.range(0, 3)); }},
        Layout{"QueueHeldAtTheMinimum", true, 0, 1, 0, playerAt(0, -900),
               [](Random& r) { return queue(3, true, -400, 424, 64, -424, r.range(0, 3)); }},
        Layout{"QueueUnrounded", true, 0, 1, 0, playerAt(0, 123.5f),
               [](Random& r) { return queue(3, true, 123.5f, 424, 64, -424, r.range(0, 3)); }},
        Layout{"QueueVertical", false, 3, 1, 0, playerAt(10, 0),
               [](Random& r) { return queue(4, false, 10, 704, 64, -704, r.range(0, 4)); }},
        Layout{"QueueVerticalMirrored", false, 3, 1, 1, playerAt(-350, 0),
               [](Random& r) { return queue(4, false, -300, -704, -64, 704, r.range(0, 4)); }},
        // Without a player the lane, the first start and the target are all 0.
        Layout{"QueueWithoutPlayer", true, 0, 1, 0,
               [](test::GeneratorGame& g) { g.loop->SCRIPT_COCKROACH = nullptr; },
               [](Random& r) { return queue(3, true, 0, 0, 64, 0, r.range(0, 3)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormationFailure, ACopyWithoutItsBehaviourSpawnsNoMember) {
  test::GeneratorGame g;
  g.loop->PREFAB_ENEMY1 = &g.templ("point");
  uint64_t mark = g.lastId();
  g.slotFrame(0, 0);
  auto points = g.madeSince<PointScript>(mark);
  ASSERT_EQ(points.size(), 1u);  // the first copy, left where it was made
  EXPECT_FALSE(points[0]->boolIsActive);
  EXPECT_EQ(g.loop->intSpawnCount, 9);
}

}  // namespace
}  // namespace rr
