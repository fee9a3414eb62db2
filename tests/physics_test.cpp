// Trigger contacts: begun once per overlap, strict overlap, ignored pairs, colliders switched off
// while contacts are delivered, deterministic order and the world bounds of turned, scaled boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

std::filesystem::path emptyAssets() {
  return std::filesystem::path(RR_SOURCE_DIR) / "tests/fixtures/empty";
}

// Writes "SELF:OTHER" for every contact it hears of, then runs an optional reaction.
class ContactRecorder : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(BoxCollider&)> react;
  void onTriggerContact(BoxCollider& other) override {
    if (log) log->push_back(object().name() + ":" + other.object().name());
    if (react) react(other);
  }
};

class Contacts : public ::testing::Test {
 protected:
  Contacts() : game(test::TestGameOptions{.assets = emptyAssets(), .registerGame = false}) {}

  // A unit box at (x, y) with a recorder.
  BoxCollider& box(const std::string& name, float x, float y, Vec2 size = {1, 1}) {
    SceneObject& o = game.world().createObject(name);
    o.setLocalPosition({x, y, 0});
    BoxCollider& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    o.addComponent<ContactRecorder>().log = &log;
    return c;
  }
  ContactRecorder& recorder(BoxCollider& c) { return *c.object().getComponent<ContactRecorder>(); }
  std::vector<std::string> frame() {
    log.clear();
    game.frame();
    return log;
  }
  Physics& physics() { return game.engine().physics(); }
  // The overlapping pairs among these boxes, each pair checked against every other.
  static size_t pairsOfWorldBounds(const std::vector<BoxCollider*>& boxes) {
    size_t pairs = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        RectF p = boxes[i]->worldBounds(), q = boxes[j]->worldBounds();
        if (p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h) ++pairs;
      }
    return pairs;
  }

  test::TestGame game;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(Contacts, BeginOncePerOverlapAndAgainAfterSeparating) {
  box("A", 0, 0);
  BoxCollider& b = box("B", 0.5f, 0);
  EXPECT_EQ(frame(), (Log{"A:B", "B:A"}));
  EXPECT_EQ(frame(), Log{});  // still overlapping: nothing new
  b.object().setLocalPosition({0.2f, 0.3f, 0});
  EXPECT_EQ(frame(), Log{});
  b.object().setLocalPosition({5, 0, 0});
  EXPECT_EQ(frame(), Log{});
  b.object().setLocalPosition({0.5f, 0, 0});
  EXPECT_EQ(frame(), (Log{"A:B", "B:A"}));
}

// The pairs touching are kept from step to step: one pair ending in the step where another begins
// leaves as many touching as before, and still both changes are kept.
TEST_F(Contacts, OnePairEndingAsAnotherBeginsKeepsBoth) {
  box("A", 0, 0);
  BoxCollider& b = box("B", 0.5f, 0);
  BoxCollider& c = box("C", 5, 0);
  EXPECT_EQ(frame(), (Log{"A:B", "B:A"}));
  b.object().setLocalPosition({-5, 0, 0});
  c.object().setLocalPosition({0.5f, 0, 0});
  EXPECT_EQ(frame(), (Log{"A:C", "C:A"}));
  EXPECT_EQ(physics().touchingPairs(), 1u);
  EXPECT_EQ(frame(), Log{});  // A and C still touch: nothing new
  b.object().setLocalPosition({-0.5f, 0, 0});
  EXPECT_EQ(frame(), (Log{"A:B", "B:A"}));  // B left A, so meeting it again begins afresh
}

struct Placement {
  const char* name;
  Vec2 at;  // of B; A is a unit box at the origin
  bool touches;
};

class StrictOverlap : public Contacts, public ::testing::WithParamInterface<Placement> {};

TEST_P(StrictOverlap, SharedEdgesDoNotTouch) {
  box("A", 0, 0);
  box("B", GetParam().at.x, GetParam().at.y);
  EXPECT_EQ(frame().size(), GetParam().touches ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Contacts, StrictOverlap,
                         ::testing::Values(Placement{"Inside", {0.99f, 0}, true},
                                           Placement{"EdgeRight", {1, 0}, false},
                                           Placement{"EdgeLeft", {-1, 0}, false},
                                           Placement{"EdgeTop", {0, 1}, false},
                                           Placement{"Corner", {1, 1}, false},
                                           Placement{"InsideBelow", {0.5f, -0.99f}, true},
                                           Placement{"Apart", {3, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, ZeroSizedBoxTouchesNothing) {
  box("A", 0, 0);
  box("B", 0, 0, {0, 1});
  EXPECT_EQ(frame(), Log{});
}

TEST_F(Contacts, IgnoredPairGetsNoneOthersStill) {
  BoxCollider& a = box("A", 0, 0);
  BoxCollider& b = box("B", 0.5f, 0);
  box("C", -0.5f, 0);
  physics().ignore(b, a);
  EXPECT_TRUE(physics().ignored(a, b));
  EXPECT_EQ(frame(), (Log{"A:C", "C:A"}));
}

TEST_F(Contacts, IgnoreAskedDuringDeliveryHoldsForLaterPairs) {
  BoxCollider& a = box("A", 0, 0);
  BoxCollider& b = box("B", 0.5f, 0);
  BoxCollider& c = box("C", 0.6f, 0);  // touches A and B
  recorder(a).react = [&](BoxCollider& other) {
    if (&other == &b) physics().ignore(b, c);
  };
  EXPECT_EQ(frame(), (Log{"A:B", "B:A", "A:C", "C:A"}));
}

TEST_F(Contacts, ColliderSwitchedOffByFirstHandlerGetsNoLaterContact) {
  BoxCollider& player = box("P", 0, 0);
  BoxCollider& obstacle = box("O", 0.5f, 0);
  BoxCollider& other = box("X", 0.9f, 0.5f);  // touches both P and O
  recorder(player).react = [&](BoxCollider& c) {
    if (&c == &obstacle) obstacle.setEnabled(false);
  };
  // Pairs in creation order: (P,O) is delivered; (P,X) as usual; (O,X) no more.
  EXPECT_EQ(frame(), (Log{"P:O", "O:P", "P:X", "X:P"}));
  EXPECT_EQ(frame(), Log{});
  // Switched on again while still overlapping: a fresh contact.
  recorder(player).react = nullptr;
  obstacle.setEnabled(true);
  EXPECT_EQ(frame(), (Log{"P:O", "O:P", "O:X", "X:O"}));
  (void)other;
}

TEST_F(Contacts, ObjectDeactivatedDuringDeliveryTouchesNothingMore) {
  BoxCollider& a = box("A", 0, 0);
  BoxCollider& b = box("B", 0.5f, 0);
  box("C", 0.9f, 0.5f);
  recorder(a).react = [&](BoxCollider& c) {
    if (&c == &b) b.object().setActive(false);
  };
  // B's own side of the pair is not told either: its object is no longer active.
  EXPECT_EQ(frame(), (Log{"A:B", "A:C", "C:A"}));
}

TEST_F(Contacts, InactiveObjectsAndDisabledCollidersDoNotTouch) {
  box("A", 0, 0);
  BoxCollider& b = box("B", 0.5f, 0);
  BoxCollider& c = box("C", -0.5f, 0);
  SceneObject& parent = game.world().createObject("Parent");
  b.object().setParent(&parent);
  parent.setActive(false);
  c.setEnabled(false);
  EXPECT_EQ(frame(), Log{});
  parent.setActive(true);
  EXPECT_EQ(frame(), (Log{"A:B", "B:A"}));
}

TEST_F(Contacts, PendingDestroyStillTouchesThisFrameAndIsForgottenAfter) {
  BoxCollider& a = box("A", 0, 0);
  BoxCollider& b = box("B", 0.5f, 0);
  box("C", 0.9f, 0.5f);
  recorder(a).react = [&](BoxCollider& c) {
    if (&c == &b) game.world().destroy(&b.object());
  };
  EXPECT_EQ(frame(), (Log{"A:B", "B:A", "A:C", "C:A", "B:C", "C:B"}));
  EXPECT_EQ(physics().touchingPairs(), 3u);
  EXPECT_EQ(frame(), Log{});
  EXPECT_EQ(physics().touchingPairs(), 1u);  // B is gone with its pairs
}

TEST_F(Contacts, DeliveredInCreationOrderNotPlaceOrder) {
  box("X", 2, 0, {3, 1});
  box("Y", 1, 0, {3, 1});
  box("Z", 0, 0, {3, 1});  // leftmost, created last
  EXPECT_EQ(frame(), (Log{"X:Y", "Y:X", "X:Z", "Z:X", "Y:Z", "Z:Y"}));
}

// Physics keeps its colliders from step to step: one attached later to an older object still
// goes in that object's place, and a collider added to a live object touches from the next step.
TEST_F(Contacts, ColliderAttachedLaterKeepsItsObjectsPlace) {
  SceneObject& older = game.world().createObject("Older");
  older.addComponent<ContactRecorder>().log = &log;
  box("Newer", 0, 0);
  EXPECT_EQ(frame(), Log{});
  older.addComponent<BoxCollider>();
  EXPECT_EQ(frame(), (Log{"Older:Newer", "Newer:Older"}));
}

// Colliders under different parents, made in turns: each box follows its own parent's place and
// activity, also when the colliders of one parent do not come together.
TEST_F(Contacts, BoxesFollowTheirOwnParents) {
  SceneObject& left = game.world().createObject("Left");
  SceneObject& right = game.world().createObject("Right");
  left.setLocalPosition({-10, 0, 0});
  right.setLocalPosition({10, 0, 0});
  right.setLocalScale({2, 2, 1});
  const struct {
    const char* name;
    SceneObject* parent;
    float x;
  } children[] = {{"L1", &left, 0}, {"R1", &right, 0}, {"L2", &left, 0.5f}, {"R2", &right, 0.4f}};
  for (const auto& c : children) box(c.name, c.x, 0).object().setParent(c.parent);
  EXPECT_EQ(frame(), (Log{"L1:L2", "L2:L1", "R1:R2", "R2:R1"}));
  // Right's boxes are doubled: moved onto Left's they meet both.
  right.setLocalPosition({-10.5f, 0, 0});
  EXPECT_EQ(frame(), (Log{"L1:R1", "R1:L1", "L1:R2", "R2:L1", "R1:L2", "L2:R1", "L2:R2", "R2:L2"}));
  right.setActive(false);
  left.setLocalPosition({50, 0, 0});
  EXPECT_EQ(frame(), Log{});
  right.setActive(true);
  right.setLocalPosition({49.5f, 0, 0});
  // R1 and R2 were forgotten while switched off: they begin touching again too.
  EXPECT_EQ(frame(), (Log{"L1:R1", "R1:L1", "L1:R2", "R2:L1", "R1:L2", "L2:R1", "R1:R2", "R2:R1",
                          "L2:R2", "R2:L2"}));
}

TEST_F(Contacts, EveryBehaviourOfTheObjectHears) {
  BoxCollider& a = box("A", 0, 0);
  a.object().addComponent<ContactRecorder>().log = &log;
  box("B", 0.5f, 0);
  EXPECT_EQ(frame(), (Log{"A:B", "A:B", "B:A"}));
}

// The sweep must find exactly the pairs a check of every pair finds.
TEST_F(Contacts, SweepFindsTheSamePairsAsCheckingAll) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> pos(-50, 50), side(0.5f, 6);
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 300; ++i)
    boxes.push_back(&box("B" + std::to_string(i), pos(rng), pos(rng), {side(rng), side(rng)}));
  const size_t expected = pairsOfWorldBounds(boxes);
  ASSERT_GT(expected, 50u);
  EXPECT_EQ(frame().size(), 2 * expected);
  EXPECT_EQ(physics().touchingPairs(), expected);
}

// The step takes the bounds of unturned boxes by a shorter road than worldBounds(); under
// parents that are scaled, mirrored or turned, and with children turned or offset, it must
// still find exactly the pairs their world bounds give.
TEST_F(Contacts, SweepOfScaledMirroredAndTurnedHierarchiesFindsThePairsOfTheirWorldBounds) {
  const struct {
    Vec3 position, scale;
    float rotation;
  } parents[] = {{{0, 0, 0}, {1, 1, 1}, 0},      {{3, -2, 0}, {2, 0.5f, 1}, 0},
                 {{-4, 1, 0}, {-1.5f, 1, 1}, 0}, {{1, 4, 0}, {1, -2, 1}, 0},
                 {{2, 2, 0}, {1.25f, 1.25f, 1}, 30}};
  std::vector<SceneObject*> above;
  for (const auto& p : parents) {
    SceneObject& o = game.world().createObject("Parent");
    o.setLocalPosition(p.position);
    o.setLocalScale(p.scale);
    o.setLocalRotation(p.rotation);
    above.push_back(&o);
  }
  std::mt19937 rng(777);
  std::uniform_real_distribution<float> pos(-30, 30), side(0.5f, 5), offset(-1, 1);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(above.size()));
  const float turns[] = {0, 0, 0, 45, 90, -20};
  std::uniform_int_distribution<int> turn(0, 5);
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 250; ++i) {
    BoxCollider& c = box("B" + std::to_string(i), pos(rng), pos(rng), {side(rng), side(rng)});
    c.setOffset({offset(rng), offset(rng)});
    c.object().setLocalRotation(turns[turn(rng)]);
    if (int k = pick(rng); k < static_cast<int>(above.size())) c.object().setParent(above[k]);
    boxes.push_back(&c);
  }
  const size_t expected = pairsOfWorldBounds(boxes);
  ASSERT_GT(expected, 50u);
  EXPECT_EQ(frame().size(), 2 * expected);
  EXPECT_EQ(physics().touchingPairs(), expected);
}

// Fields of other shapes, moved for a few frames: the boxes touching after each step are the
// pairs a check of every pair finds, however the field is cut along y and whatever order the
// boxes had at the last step.
struct Field {
  const char* name;
  int count;
  Vec2 half;             // of the field
  Vec2 smallest, largest;  // box sides
  bool onGrid;           // whole coordinates and sides, so that edges meet exactly
  int tallEvery = 0;     // every so many boxes is this much taller
  float tallBy = 1;
};

class SweptFields : public Contacts, public ::testing::WithParamInterface<Field> {};

TEST_P(SweptFields, TouchingPairsAreThoseOfCheckingAll) {
  const Field& f = GetParam();
  std::mt19937 rng(777);
  auto in = [&](float lo, float hi) {
    float v = std::uniform_real_distribution<float>(lo, hi)(rng);
    return f.onGrid ? std::round(v) : v;
  };
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < f.count; ++i) {
    Vec2 side{in(f.smallest.x, f.largest.x), in(f.smallest.y, f.largest.y)};
    if (f.tallEvery > 0 && i % f.tallEvery == 0) side.y *= f.tallBy;
    boxes.push_back(&box("B" + std::to_string(i), in(-f.half.x, f.half.x), in(-f.half.y, f.half.y),
                         side));
  }
  size_t touchedSomeTime = 0;
  for (int step = 0; step < 4; ++step) {
    const size_t expected = pairsOfWorldBounds(boxes);
    // At the first step every touching pair is new, and heard of once on each side.
    size_t heard = frame().size();
    if (step == 0) {
      EXPECT_EQ(heard, 2 * expected);
    }
    EXPECT_EQ(physics().touchingPairs(), expected) << "step " << step;
    touchedSomeTime += expected;
    for (BoxCollider* b : boxes) {
      Vec3 at = b->object().localPosition();
      b->object().setLocalPosition({at.x + in(-3, 3), at.y + in(-3, 3), 0});
    }
  }
  EXPECT_GT(touchedSomeTime, 20u);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, SweptFields,
    ::testing::Values(Field{"TallField", 400, {20, 400}, {0.5f, 0.5f}, {8, 8}, false},
                      Field{"TallBoxesAmongSmallOnes", 400, {30, 300}, {1, 1}, {3, 3}, false, 10, 40},
                      Field{"EdgesMeetingOnAGrid", 300, {15, 60}, {1, 1}, {4, 4}, true},
                      Field{"OneRow", 200, {400, 1}, {1, 1}, {6, 3}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, WorldBoundsOfTurnedScaledOffsetBox) {
  SceneObject& parent = game.world().createObject("Parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 1});
  BoxCollider& c = box("Child", 0, 0, {1, 2});
  c.setOffset({1, 0});
  c.object().setParent(&parent);
  c.object().setLocalRotation(90);
  // Local box x 0.5..1.5, y -1..1; turned a quarter: x -1..1, y 0.5..1.5; then doubled and moved.
  RectF r = c.worldBounds();
  EXPECT_NEAR(r.x, 8, 1e-4);
  EXPECT_NEAR(r.y, 1, 1e-4);
  EXPECT_NEAR(r.w, 4, 1e-4);
  EXPECT_NEAR(r.h, 2, 1e-4);
}

TEST_F(Contacts, UidsAreUnique) {
  BoxCollider& a = box("A", 0, 0);
  BoxCollider& b = box("B", 0, 0);
  EXPECT_NE(a.uid(), b.uid());
}

}  // namespace
}  // namespace rr
