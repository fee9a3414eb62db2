// The novice built-in player: a hand less sure than the careful one's. Its finger keeps to 12
// units a frame however its aim wanders, a threat beyond 240 units goes unheeded, and its draws
// come from its own seed (it is handed only the field, never the game's generator), so that it
// plays a stage the same way for the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/options.h"
#include "app/players/careful_player.h"
#include "app/players/novice_player.h"
#include "game/player/cockroach_script.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// A field of its own: the cockroach, unhurt, in the middle of a large touch area with covered
// picture nowhere, so that it only answers what the test puts on it.
FieldView openField() {
  FieldView v;
  v.inPlay = true;
  v.roachHalf = {20, 20};
  v.lo = {-300, -300};
  v.hi = {300, 300};
  v.maxStep = {10, 10};
  v.hp = 3;
  v.maxHp = 3;
  v.touchArea = {0, 0, 720, 1280};
  return v;
}

// The pointer of a built-in player over `frames` frames of the same field, the cockroach moved
// along with the drags as the game would move it.
std::vector<Vec2> pointerOver(std::unique_ptr<InputSource> player, FieldView& view, int frames) {
  std::vector<Vec2> at;
  Vec2 last;
  bool held = false;
  for (int f = 0; f < frames; ++f) {
    RawInput raw;
    player->poll(f, raw);
    if (raw.mouseHeld && held) {
      Vec2 d = raw.mousePosition - last;
      view.roach = {std::clamp(view.roach.x + std::clamp(d.x, -10.0f, 10.0f), view.lo.x, view.hi.x),
                    std::clamp(view.roach.y + std::clamp(d.y, -10.0f, 10.0f), view.lo.y, view.hi.y)};
      for (FieldBox& h : view.hazards) h.centre = h.centre + h.velocity;
    }
    held = raw.mouseHeld;
    last = raw.mousePosition;
    at.push_back(raw.mouseHeld ? raw.mousePosition : Vec2{-1, -1});
  }
  return at;
}

std::unique_ptr<InputSource> novice(uint64_t seed, FieldView& view) {
  return makeNoviceAutoplay(nullptr, seed, [&view] { return &view; });
}

TEST(NovicePlayer, ItsFingerMovesAtMostTwelveUnitsAFrameAndItsAimWanders) {
  FieldView view = openField();
  std::vector<Vec2> at = pointerOver(novice(3, view), view, 400);
  float largest = 0;
  int moving = 0;
  for (size_t i = 1; i < at.size(); ++i) {
    if (at[i].x < 0 || at[i - 1].x < 0) continue;
    Vec2 d = at[i] - at[i - 1];
    largest = std::max({largest, std::fabs(d.x), std::fabs(d.y)});
    if (d.x != 0 || d.y != 0) ++moving;
  }
  EXPECT_LE(largest, 12.0f);
  // Nothing to do on an empty field, yet the hand is not still: the aim wanders.
  EXPECT_GT(moving, 100);
}

TEST(NovicePlayer, ItsDrawsAreItsOwnAndSeeded) {
  FieldView a = openField(), b = openField(), c = openField();
  EXPECT_EQ(pointerOver(novice(5, a), a, 200).back().x, pointerOver(novice(5, b), b, 200).back().x);
  FieldView d = openField();
  auto five = pointerOver(novice(5, c), c, 200);
  auto six = pointerOver(novice(6, d), d, 200);
  EXPECT_NE(five, six);
}

// A shot on its way to the cockroach: the careful player turns aside at once, the novice only
// once the shot is within 240 units (a steady shot it has seen long enough to know its way).
TEST(NovicePlayer, AThreatBeyondItsHeedIsNotAnsweredYet) {
  auto firstTurn = [](bool isNovice) {
    FieldView view = openField();
    view.hazards = {FieldBox{{0, 700}, {16, 16}, {0, -12}, 1}};
    auto player = isNovice ? novice(1, view)
                           : makeCarefulAutoplay(nullptr, 1, [&view] { return &view; });
    FieldView quiet = openField();
    auto still = isNovice ? novice(1, quiet)
                          : makeCarefulAutoplay(nullptr, 1, [&quiet] { return &quiet; });
    std::vector<Vec2> withShot = pointerOver(std::move(player), view, 80);
    std::vector<Vec2> without = pointerOver(std::move(still), quiet, 80);
    for (size_t f = 0; f < withShot.size(); ++f)
      if (withShot[f].x != without[f].x || withShot[f].y != without[f].y) return static_cast<int>(f);
    return -1;
  };
  const int careful = firstTurn(false), novice = firstTurn(true);
  ASSERT_GE(careful, 0);
  ASSERT_GE(novice, 0) << "the novice never answered the shot";
  // 700 - 240 units at 12 a frame, less what its wandering hand took it towards the shot; the
  // careful player answers as soon as it has seen the shot.
  EXPECT_GE(novice, (700 - 240) / 12 - 2);
  EXPECT_LT(careful + 15, novice) << careful;
}

TEST(NovicePlayer, PlaysAStageTheSameWayForTheSameSeed) {
  auto play = [](uint64_t seed) {
    test::TestGameOptions o;
    o.noviceAutoplay = true;
    o.seed = seed;
    test::TestGame game("Stage1", o);
    game.frame(600);
    auto* roach = game.world().findObjectOfType<CockroachScript>();
    return std::tuple{roach->floatX, roach->floatY, roach->intTarget, roach->floatHP};
  };
  EXPECT_EQ(play(4), play(4));
  EXPECT_GT(std::get<2>(play(4)), 0) << "the novice uncovers the picture";
}

TEST(NovicePlayer, TheAutoplayOptionNamesIt) {
  EXPECT_EQ(parseOptions({"--autoplay=novice"}).autoplay, Autoplay::Novice);
  EXPECT_THROW(parseOptions({"--autoplay=person"}), std::invalid_argument);
}

}  // namespace
}  // namespace rr
