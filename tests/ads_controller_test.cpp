// The ad controller over a scriptable SDK: its requests at every scene start, the log line of
// every notification, the banner and interstitial operations, and the reward of extra lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/ads/admob_script.h"
#include "game/flow/main_game_script.h"
#include "platform/platform.h"
#include "tests/support/fake_ad_network.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::FakeAdNetwork;
using test::TestGame;

// A scene (the title unless named) with the ad controller in place, after its first frame.
struct AdsOnIntro {
  // Must stay declared before `ads`: members are initialised in this order, and the reference
  // comes from a call that needs the finished game.
  TestGame game;
  FakeAdNetwork& ads;
  explicit AdsOnIntro(std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> settings = {},
                      const std::string& scene = "Intro")
      : game(test::TestGameOptions{.settings = std::move(settings)}), ads(test::addFakeAds(game)) {
    // The fake network is already in place here, so the requests made while the scene starts land
    // in its lists. The frame that follows lets the scene's scripts run once before a test looks.
    game.load(scene);
    game.frame();
  }
  AdmobScript& admob() { return *game.world().findObjectOfType<AdmobScript>(); }
  int32_t coins() { return game.store().getInt("COIN1UP", 0); }
  // Matches a whole line anywhere in the log, not a part of one.
  bool has(const std::string& line) {
    const auto& l = game.logLines();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
};

TEST(AdController, RequestsAllThreeWithTheBuildsUnitsAndATestRequestAtSceneStart) {
  AdsOnIntro t;
  const AdSettings s = test::buildAdSettings();
  ASSERT_EQ(t.ads.banners.size(), 1u);
  ASSERT_EQ(t.ads.interstitials.size(), 1u);
  ASSERT_EQ(t.ads.rewardeds.size(), 1u);
  // One SDK initialisation serves all three ads.
  EXPECT_EQ(t.ads.initializations, 1);
  EXPECT_EQ(t.ads.banner().unitId, s.bannerUnitId);
  EXPECT_EQ(t.ads.interstitial().unitId, s.interstitialUnitId);
  EXPECT_EQ(t.ads.rewarded().unitId, s.rewardedUnitId);
  // Every request: the emulator marker, then the three devices, and the keyword "game".
  for (const AdRequest* r : {&t.ads.banner().loads.at(0), &t.ads.interstitial().loads.at(0),
                             &t.ads.rewarded().loads.at(0)}) {
    ASSERT_EQ(r->testDevices.size(), 4u);
    EXPECT_EQ(r->testDevices[0], "SIMULATOR");
    // The whole list must match the settings in order, which also holds the settings to the marker
    // coming first.
    EXPECT_EQ(r->testDevices, s.testDevices);
    EXPECT_EQ(r->keywords, std::vector<std::string>{"game"});
  }
  // The counts follow the notifications: loaded, failed to load, opening, closed and leaving for
  // the first two ads. The rewarded ad has no leaving handler but adds failed to show and earned
  // reward, which makes six.
  EXPECT_EQ(t.ads.banner().handlers(), 5u);
  EXPECT_EQ(t.ads.interstitial().handlers(), 5u);
  EXPECT_EQ(t.ads.rewarded().handlers(), 6u);
}

TEST(AdController, ASceneStartReplacesBannerAndInterstitialAndLosesALoadedUnshownOne) {
  AdsOnIntro t({}, "Stage");  // a scene that never shows an interstitial
  AdmobScript* kept = &t.admob();
  // Copies of the list entries, taken now because the scene change adds newer ads behind them and
  // the checks below are about the old ones.
  auto oldBanner = t.ads.banners.back();
  auto oldInterstitial = t.ads.interstitials.back();
  auto oldRewarded = t.ads.rewardeds.back();
  oldInterstitial->finishLoad();
  // Down for one frame only, so that the frames after it run without the key.
  t.game.input().backPressed = true;  // back to the title, which would show a loaded one
  t.game.frame();
  t.game.input().backPressed = false;
  t.game.frame(2);
  ASSERT_EQ(t.game.activeScene(), "Intro");
  EXPECT_EQ(&t.admob(), kept);  // the same kept controller, found by the new scene's
  ASSERT_EQ(t.ads.banners.size(), 2u);
  ASSERT_EQ(t.ads.interstitials.size(), 2u);
  ASSERT_EQ(t.ads.rewardeds.size(), 2u);
  EXPECT_TRUE(oldBanner->destroyed);
  EXPECT_TRUE(oldInterstitial->destroyed);
  // The old interstitial had loaded, so zero shows means it was dropped unseen and not spent on
  // the way to the title.
  EXPECT_EQ(oldInterstitial->shows, 0);
  // Handler counts cannot be negative, so a sum of zero proves that each of the three old ads has
  // been let go.
  EXPECT_EQ(oldBanner->handlers() + oldInterstitial->handlers() + oldRewarded->handlers(), 0u);
  // The title waits for its own interstitial.
  EXPECT_FALSE(t.admob().IsInterstitialLoaded());
  EXPECT_FALSE(t.game.world().findObjectOfType<MainGameScript>()->interstitialDecided());
  // A notification of an old ad reaches nobody.
  oldRewarded->earn(1);
  EXPECT_EQ(t.coins(), 0);
}

struct RewardCase {
  const char* name;
  // The lives in the store before the scene loads; `coins` below is the total expected after all
  // the notifications.
  int32_t stored;
  std::vector<double> amounts;  // earned-reward notifications after one showing
  int32_t coins;
  const char* line;  // the log line of the first notification
};

class AdControllerReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(AdControllerReward, CreditsOncePerShowingTruncatedAndCappedThenRequestsAgain) {
  const RewardCase& c = GetParam();
  AdsOnIntro t({{"COIN1UP", c.stored}});
  t.ads.rewarded().finishLoad();
  // The button becomes active on a tick after the load, and the click needs it active.
  t.game.frame();
  ASSERT_TRUE(t.game.object("BUTTON_REWARD"));
  t.game.click("BUTTON_REWARD");
  // Held before the reward is raised, because the credit requests a new ad and rewarded() then
  // means that one.
  auto shown = t.ads.rewardeds.back();
  EXPECT_EQ(shown->shows, 1);
  // The first on the ad shown; a later one on the controller's current ad, the only one still
  // listened to, before any new showing.
  shown->earn(c.amounts.front());
  // Runs only for the case with two amounts; its second notification must be logged but leave the
  // coins at 1.
  for (size_t i = 1; i < c.amounts.size(); ++i) t.ads.rewarded().earn(c.amounts[i]);
  EXPECT_EQ(t.coins(), c.coins);
  EXPECT_TRUE(t.has(c.line)) << c.line;
  const auto& lines = t.game.logLines();
  // rfind with position 0 tests the start of the line only, so lines are counted whatever their
  // amount. The cast below matches the signed type that count_if returns.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("RewardedAdUserEarnedReward : ", 0) == 0; }),
            static_cast<long>(c.amounts.size()));
  // One new rewarded ad after the credit, none for a second notification.
  EXPECT_EQ(t.ads.rewardeds.size(), 2u);
  EXPECT_EQ(shown->handlers(), 0u);
  // A second request on the replacement ad would show up here, even if no further ad had been
  // created.
  EXPECT_EQ(t.ads.rewarded().loads.size(), 1u);
}

// The expected lines carry the amount as it was earned, so 2.9 stays 2.9 in the log although only
// 2 is credited. Each name becomes part of a test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdControllerReward,
    ::testing::Values(RewardCase{"OneLife", 0, {1.0}, 1, "RewardedAdUserEarnedReward : 1 life"},
                      RewardCase{"TwoPointNineAddsTwo", 3, {2.9}, 5, "RewardedAdUserEarnedReward : 2.9 life"},
                      RewardCase{"ZeroAddsNone", 4, {0.0}, 4, "RewardedAdUserEarnedReward : 0 life"},
                      RewardCase{"CappedAt99", 98, {5.0}, 99, "RewardedAdUserEarnedReward : 5 life"},
                      RewardCase{"SecondNotificationCreditsNothing", 0, {1.0, 1.0}, 1,
                                 "RewardedAdUserEarnedReward : 1 life"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the reset of the once-per-showing rule: if the first credit still blocked later ones, the
// total would stay at 1.
TEST(AdController, ANewShowingCreditsAgain) {
  AdsOnIntro t;
  t.ads.rewarded().finishLoad();
  t.game.frame();
  t.game.click("BUTTON_REWARD");
  t.ads.rewarded().earn(1);
  t.ads.rewarded().finishLoad();  // the one requested after the credit
  t.game.frame();
  t.game.click("BUTTON_REWARD");
  t.ads.rewarded().earn(1);
  EXPECT_EQ(t.coins(), 2);
}

TEST(AdController, WithNothingLoadedGetRewardDoesNothingAndTheRewardButtonStaysInactive) {
  AdsOnIntro t;
  t.game.frame(3);
  EXPECT_FALSE(t.admob().HasReward());
  // Looks the button up on each call, so every check reads its present state.
  auto rewardActive = [&] { return t.game.object("BUTTON_REWARD")->activeSelf(); };
  EXPECT_FALSE(rewardActive());
  // Called directly, since the inactive button could not pass a click on; the controller itself
  // has to refuse.
  t.admob().GetReward();
  EXPECT_EQ(t.ads.rewarded().shows, 0);
  // It follows the ad: active once one has loaded, inactive again once it is shown.
  t.ads.rewarded().finishLoad();
  t.game.frame();
  EXPECT_TRUE(rewardActive());
  t.game.click("BUTTON_REWARD");
  // The button is switched by a tick, so the change after the showing needs a frame to appear.
  t.game.frame();
  EXPECT_FALSE(rewardActive());
}

TEST(AdController, ShowsOrHidesTheBannerAndShowsOnlyALoadedInterstitial) {
  AdsOnIntro t;
  AdmobScript& a = t.admob();
  // Hiding comes first, so the second check proves a change and not just the state the scene set
  // up.
  a.HideBanner(true);
  EXPECT_FALSE(t.ads.banner().visible);
  a.HideBanner(false);
  EXPECT_TRUE(t.ads.banner().visible);
  auto& i = t.ads.interstitial();
  // No load has finished in this test, so the call must leave the show count at zero.
  a.ShowInterstitial();
  EXPECT_EQ(i.shows, 0);
  EXPECT_FALSE(a.IsInterstitialLoaded());
}

// Each notification writes its line, with the SDK's message where it has one.
struct LineCase {
  const char* name;
  // Takes the network and not an ad, because the table of cases is built before any fixture has
  // created its ads.
  std::function<void(FakeAdNetwork&)> raise;
  const char* line;
};

class AdControllerLog : public ::testing::TestWithParam<LineCase> {};

TEST_P(AdControllerLog, WritesTheNotificationsLine) {
  AdsOnIntro t;
  GetParam().raise(t.ads);
  // No frame runs between the notification and this check, so the last line in the log is the one
  // it wrote.
  EXPECT_EQ(t.game.logLines().back(), GetParam().line);
}

AdNotice msg(const char* m) { return AdNotice{m}; }

// Events are raised straight on the fake's ads, with no load or showing before them, so each case
// tests one handler alone. Lines are compared exactly, including the space before the colon in the
// reward line, which also keeps the fraction and the type as given: 0.5 coin.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdControllerLog,
    ::testing::Values(
        LineCase{"BannerLoaded", [](FakeAdNetwork& n) { n.banner().OnAdLoaded.raise(n.banner(), {}); }, "AdLoaded"},
        LineCase{"BannerFailed", [](FakeAdNetwork& n) { n.banner().OnAdFailedToLoad.raise(n.banner(), msg("no fill")); },
                 "FailedToReceiveAd: no fill"},
        LineCase{"BannerOpened", [](FakeAdNetwork& n) { n.banner().OnAdOpening.raise(n.banner(), {}); }, "AdOpened"},
        LineCase{"BannerClosed", [](FakeAdNetwork& n) { n.banner().OnAdClosed.raise(n.banner(), {}); }, "AdClosed"},
        LineCase{"BannerLeft", [](FakeAdNetwork& n) { n.banner().OnAdLeavingApplication.raise(n.banner(), {}); },
                 "AdLeftApplication"},
        LineCase{"InterstitialLoaded", [](FakeAdNetwork& n) { n.interstitial().OnAdLoaded.raise(n.interstitial(), {}); },
                 "InterstitialLoaded"},
        LineCase{"InterstitialFailed",
                 [](FakeAdNetwork& n) { n.interstitial().OnAdFailedToLoad.raise(n.interstitial(), msg("timeout")); },
                 "InterstitialFailedToLoad: timeout"},
        LineCase{"InterstitialOpened", [](FakeAdNetwork& n) { n.interstitial().OnAdOpening.raise(n.interstitial(), {}); },
                 "InterstitialOpened"},
        LineCase{"InterstitialClosed", [](FakeAdNetwork& n) { n.interstitial().OnAdClosed.raise(n.interstitial(), {}); },
                 "InterstitialClosed"},
        LineCase{"InterstitialLeft",
                 [](FakeAdNetwork& n) { n.interstitial().OnAdLeavingApplication.raise(n.interstitial(), {}); },
                 "InterstitialLeftApplication"},
        LineCase{"RewardedLoaded", [](FakeAdNetwork& n) { n.rewarded().OnAdLoaded.raise(n.rewarded(), {}); },
                 "RewardedAdLoaded"},
        LineCase{"RewardedFailed",
                 [](FakeAdNetwork& n) { n.rewarded().OnAdFailedToLoad.raise(n.rewarded(), msg("bad unit")); },
                 "RewardedAdFailedToLoad: bad unit"},
        LineCase{"RewardedOpened", [](FakeAdNetwork& n) { n.rewarded().OnAdOpening.raise(n.rewarded(), {}); },
                 "RewardedAdOpened"},
        LineCase{"RewardedClosed", [](FakeAdNetwork& n) { n.rewarded().OnAdClosed.raise(n.rewarded(), {}); },
                 "RewardedAdClosed"},
        LineCase{"RewardedFailedToShow",
                 [](FakeAdNetwork& n) { n.rewarded().OnAdFailedToShow.raise(n.rewarded(), msg("busy")); },
                 "RewardedAdFailedToShow: busy"},
        LineCase{"RewardEarned", [](FakeAdNetwork& n) { n.rewarded().earn(0.5, "coin"); },
                 "RewardedAdUserEarnedReward : 0.5 coin"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdController, ItsDestroyLogsAndLetsGoOfEveryAd) {
  AdsOnIntro t;
  // Taken first, because the checks need these ads after the controller that requested them is
  // gone.
  auto banner = t.ads.banners.back();
  auto interstitial = t.ads.interstitials.back();
  auto rewarded = t.ads.rewardeds.back();
  t.game.world().destroy(&t.admob().object());
  // Gives the destruction a frame to take effect. From here on t.admob() must not be called, as it
  // dereferences the controller it looks up.
  t.game.frame();
  EXPECT_TRUE(t.has("Destroy"));
  EXPECT_TRUE(banner->destroyed);
  EXPECT_TRUE(interstitial->destroyed);
  // For the rewarded ad the handler count is the evidence of release; the other two are checked
  // for being destroyed as well.
  EXPECT_EQ(banner->handlers() + interstitial->handlers() + rewarded->handlers(), 0u);
}

}  // namespace
}  // namespace rr
