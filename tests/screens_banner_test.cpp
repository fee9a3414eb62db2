// The menu screens show the ad banner across the top middle: nothing of theirs may lie beneath it,
// where a player would see it cut off.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace rr
