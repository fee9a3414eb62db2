// The menu screens show the ad banner across the top middle: nothing of theirs may lie beneath it,
// where a player would see it cut off. The title's buttons close up around the reward button, and
// its walking cockroach keeps to a lane clear of the banner and of every button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entities/character_script.h"
#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// The banner's place on the 720 x 1280 canvas, lower-left origin (448 x 70, centred at the top).
constexpr RectF kBanner{136, 1210, 448, 70};

bool overlaps(const RectF& a, const RectF& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class BannerClearance : public testing::TestWithParam<const char*> {};

TEST_P(BannerClearance, NoShownPartOfTheScreenLiesUnderTheBanner) {
  test::TestGame game(GetParam());
  game.frame(2);
  for (auto& o : game.world().objects()) {
    if (!o->activeInHierarchy() || !ui::canvasOf(*o)) continue;
    if (!o->getComponent<Image>() && !o->getComponent<Text>()) continue;
    const auto* rt = o->getComponent<RectTransform>();
    if (!rt || ui::canvasOf(*o)->sortingOrder > 0) continue;  // the ads' own canvas is above
    const RectF r = ui::canvasRect(*rt);
    if (r.w >= 720 && r.h >= 1280) continue;  // a backdrop behind everything
    EXPECT_FALSE(overlaps(r, kBanner)) << o->name() << " lies under the banner";
  }
}

INSTANTIATE_TEST_SUITE_P(MenuScreens, BannerClearance,
                         testing::Values("Intro", "Stage", "Over", "Share", "Ending"),
                         [](const auto& info) { return std::string(info.param); });

// The title's buttons from the top down, with the reward button shown or hidden (no rewarded ad).
class TitleColumn : public testing::TestWithParam<bool> {};

TEST_P(TitleColumn, ButtonsStandEvenlyAndClearOfTheCharactersLane) {
  test::TestGame game("Intro");
  game.frame(2);
  game.object("BUTTON_REWARD")->setActive(GetParam());
  game.frame();
  std::vector<RectF> shown;
  for (const char* name : {"BUTTON_PLAY", "BUTTON_REWARD", "BUTTON_CLOSE", "BUTTON_GALLERY"})
    if (SceneObject* b = game.object(name); b && b->activeInHierarchy())
      shown.push_back(ui::canvasRect(*b->getComponent<RectTransform>()));
  ASSERT_EQ(shown.size(), GetParam() ? 4u : 3u);
  for (size_t i = 1; i < shown.size(); ++i) {
    const float gap = shown[i - 1].y - (shown[i].y + shown[i].h);
    EXPECT_GT(gap, 0) << "button " << i << " overlaps the one above";
    EXPECT_LT(gap, 40) << "a hole above button " << i;
  }

  const auto* walker = game.object("CHARACTER")->getComponent<CharacterScript>();
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->START_Y, walker->TARGET_Y);  // a level walk
  // The 128-unit sprite's box at the canvas's centre-origin height of the walk.
  const RectF lane{0, 640 + walker->START_Y - 64, 720, 128};
  EXPECT_FALSE(overlaps(lane, kBanner));
  EXPECT_FALSE(overlaps(lane, ui::canvasRect(*game.object("BUTTON_SOUND")->getComponent<RectTransform>())));
  for (const RectF& b : shown) EXPECT_FALSE(overlaps(lane, b));
}

INSTANTIATE_TEST_SUITE_P(RewardShownOrNot, TitleColumn, testing::Bool());

}  // namespace
}  // namespace rr
