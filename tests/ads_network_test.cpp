// The simulated ad network: latency in frames, fill on a generator of its own, failures on demand,
// the checks of unit ids and requests, and the full-screen cards with their AD_CLOSE button, which
// take all input while they are up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/platform.h"
#include "platform/render/scene_renderer.h"
#include "tests/support/fake_ad_network.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

AdRequest testRequest() {
  AdRequestBuilder b;
  for (const std::string& d : test::buildAdSettings().testDevices) b.addTestDevice(d);
  return b.addKeyword("game").build();
}

// A network that draws its cards in the game, given to the game, on the stage select screen.
SimulatedAdNetwork& drawnNetwork(test::TestGame& game) {
  auto owned = std::make_unique<SimulatedAdNetwork>(
      SimulatedAdConfig{.latencyFrames = 1},
      AdScreen{game.world(), game.engine().pictures(), game.engine().config().referenceSize});
  SimulatedAdNetwork& net = *owned;
  game.engine().setAdNetwork(std::move(owned));
  game.load("Stage");
  game.frame();
  return net;
}

// An interstitial of a drawn network, loaded and shown: its card is up from the next frame on.
std::shared_ptr<InterstitialAd> showDrawnInterstitial(test::TestGame& game, SimulatedAdNetwork& net) {
  auto ad = net.createInterstitial("house/interstitial/9d04a6f3");
  ad->loadAd(testRequest());
  game.frame();
  ad->show();
  game.frame();
  return ad;
}

// Records the notifications of one ad as "loaded", "failed: MESSAGE", "opened", "closed",
// "reward: AMOUNT TYPE", "failed to show: MESSAGE".
template <class A>
std::shared_ptr<std::vector<std::string>> listen(A& ad) {
  auto seen = std::make_shared<std::vector<std::string>>();
  ad.OnAdLoaded.add([seen](Ad&, const AdNotice&) { seen->push_back("loaded"); });
  ad.OnAdFailedToLoad.add([seen](Ad&, const AdNotice& n) { seen->push_back("failed: " + n.message); });
  ad.OnAdOpening.add([seen](Ad&, const AdNotice&) { seen->push_back("opened"); });
  ad.OnAdClosed.add([seen](Ad&, const AdNotice&) { seen->push_back("closed"); });
  if constexpr (std::is_same_v<A, RewardedAd>) {
    ad.OnUserEarnedReward.add([seen](Ad&, const AdNotice& n) {
      seen->push_back("reward: " + std::to_string(static_cast<int>(n.rewardAmount)) + " " + n.rewardType);
    });
    ad.OnAdFailedToShow.add([seen](Ad&, const AdNotice& n) { seen->push_back("failed to show: " + n.message); });
  }
  return seen;
}

void frames(SimulatedAdNetwork& n, int count) {
  for (int i = 0; i < count; ++i) n.endOfFrame();
}

// The frequency cap: once an interstitial has opened, interstitial loads get no fill for the cap's
// frames, counted on the network's frames from the opening; other kinds and later loads fill.
TEST(SimulatedAds, TheCapAnswersNoFillToInterstitialsForItsFramesAfterOneOpened) {
  SimulatedAdNetwork net(SimulatedAdConfig{.latencyFrames = 1, .interstitialCapFrames = 100});
  const AdSettings settings = test::buildAdSettings();
  auto loadOne = [&](AdKind kind) {
    std::shared_ptr<LoadingAd> ad;
    std::shared_ptr<std::vector<std::string>> seen;
    if (kind == AdKind::Interstitial) {
      auto i = net.createInterstitial(settings.interstitialUnitId);
      seen = listen(*i);
      ad = i;
    } else {
      auto r = net.createRewardedAd(settings.rewardedUnitId);
      seen = listen(*r);
      ad = r;
    }
    ad->loadAd(testRequest());
    frames(net, 1);
    return std::pair{ad, seen->empty() ? std::string() : seen->back()};
  };
  auto [first, firstSeen] = loadOne(AdKind::Interstitial);
  EXPECT_EQ(firstSeen, "loaded");  // nothing opened yet: no cap
  std::static_pointer_cast<InterstitialAd>(first)->show();
  frames(net, 1);
  net.closeCard();  // too early to close; the cap runs whether or not the card is up
  EXPECT_EQ(loadOne(AdKind::Interstitial).second, "failed: no fill");
  EXPECT_EQ(loadOne(AdKind::Rewarded).second, "loaded");
  frames(net, 96);  // the cap's last frame: the 100th after the opening's
  EXPECT_EQ(loadOne(AdKind::Interstitial).second, "failed: no fill");
  EXPECT_EQ(loadOne(AdKind::Interstitial).second, "loaded");
}

TEST(SimulatedAds, ALoadIsDeliveredBetweenFramesAfterItsLatency) {
  SimulatedAdNetwork net({});
  auto ad = net.createInterstitial(test::buildAdSettings().interstitialUnitId);
  auto seen = listen(*ad);
  ad->loadAd(testRequest());
  frames(net, 39);
  EXPECT_TRUE(seen->empty());
  EXPECT_FALSE(ad->isLoaded());
  frames(net, 1);  // the 40th frame's end: the ticks of the next frame see it
  EXPECT_EQ(*seen, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(net.counts(AdKind::Interstitial).loaded, 1);
  EXPECT_EQ(net.notifications(), std::vector<std::string>{"interstitial loaded"});
}

// Loads that cannot succeed fail after the same latency with a message that says why.
struct FailureCase {
  const char* name;
  SimulatedAdConfig config;
  std::string unit;
  AdRequest request;
  std::string message;
};

class SimulatedAdsFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SimulatedAdsFailure, FailsTheLoadWithItsMessage) {
  const FailureCase& c = GetParam();
  SimulatedAdNetwork net(c.config);
  auto ad = net.createBanner(c.unit, AdSize::Banner, AdPosition::Top);
  auto seen = listen(*ad);
  ad->loadAd(c.request);
  frames(net, c.config.latencyFrames);
  EXPECT_EQ(*seen, std::vector<std::string>{"failed: " + c.message});
  EXPECT_FALSE(net.bannerVisible());
}

const std::string kBanner = "house/banner/5b1e7c02";

INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedAdsFailure,
    ::testing::Values(
        FailureCase{"Told", {.failures = {{AdKind::Banner, "offline"}}}, kBanner, testRequest(), "offline"},
        FailureCase{"NoFill", {.latencyFrames = 3, .fill = 0.0}, kBanner, testRequest(), "no fill"},
        FailureCase{"UnitOfAnotherKind", {}, "house/rewarded/2c7f18e5", testRequest(),
                    "unknown ad unit \"house/rewarded/2c7f18e5\" for a banner"},
        FailureCase{"UnitNotOurForm", {}, "ca-app-pub-0000", testRequest(),
                    "unknown ad unit \"ca-app-pub-0000\" for a banner"},
        FailureCase{"NotATestRequest", {}, kBanner, AdRequestBuilder().addKeyword("game").build(),
                    "the simulated network serves test requests only (SIMULATOR first)"},
        FailureCase{"BadTestDevice", {}, kBanner,
                    AdRequestBuilder().addTestDevice("SIMULATOR").addTestDevice("12AB").build(),
                    "bad test device \"12AB\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedAds, FillDrawsOnItsOwnSeededGenerator) {
  auto outcomes = [](uint64_t seed) {
    SimulatedAdNetwork net({.latencyFrames = 1, .fill = 0.5, .seed = seed});
    std::string out;
    for (int i = 0; i < 32; ++i) {
      auto ad = net.createRewardedAd("house/rewarded/2c7f18e5");
      ad->loadAd(testRequest());
      frames(net, 1);
      out += ad->isLoaded() ? '1' : '0';
    }
    return out;
  };
  const std::string a = outcomes(7);
  EXPECT_EQ(a, outcomes(7));
  EXPECT_NE(a, outcomes(8));
  EXPECT_NE(a.find('0'), std::string::npos);
  EXPECT_NE(a.find('1'), std::string::npos);
}

TEST(SimulatedAds, TheInterstitialCardClosesOnlyOnceItsButtonWorks) {
  SimulatedAdNetwork net({.latencyFrames = 1});
  auto ad = net.createInterstitial("house/interstitial/9d04a6f3");
  auto seen = listen(*ad);
  ad->loadAd(testRequest());
  frames(net, 1);
  ad->show();
  EXPECT_TRUE(net.takesInput());
  EXPECT_FALSE(ad->isLoaded());  // one showing per load
  frames(net, 1);
  EXPECT_EQ(seen->back(), "opened");
  frames(net, 118);
  EXPECT_FALSE(net.card()->closeActive);
  net.closeCard();  // too early: nothing
  EXPECT_TRUE(net.takesInput());
  frames(net, 1);  // 3 s after opening
  EXPECT_TRUE(net.card()->closeActive);
  net.closeCard();
  EXPECT_FALSE(net.takesInput());
  EXPECT_TRUE(ad->isShowing() == false);
  frames(net, 1);
  EXPECT_EQ(*seen, (std::vector<std::string>{"loaded", "opened", "closed"}));
  EXPECT_EQ(net.counts(AdKind::Interstitial).shown, 1);
}

TEST(SimulatedAds, TheRewardedCardPaysAfterItsCountdownUnlessClosedEarly) {
  for (bool early : {false, true}) {
    SimulatedAdNetwork net({.latencyFrames = 1});
    auto ad = net.createRewardedAd("house/rewarded/2c7f18e5");
    auto seen = listen(*ad);
    ad->show();  // nothing loaded yet
    frames(net, 1);
    EXPECT_EQ(seen->back(), "failed to show: no rewarded ad has loaded");
    ad->loadAd(testRequest());
    frames(net, 1);
    ad->show();
    frames(net, early ? 199 : 200);
    net.closeCard();
    frames(net, 1);
    const std::vector<std::string> paid = {"failed to show: no rewarded ad has loaded", "loaded",
                                           "opened", "reward: 1 life", "closed"};
    const std::vector<std::string> unpaid = {"failed to show: no rewarded ad has loaded", "loaded",
                                             "opened", "closed"};
    EXPECT_EQ(*seen, early ? unpaid : paid) << early;
  }
}

// In a game: the card is drawn on its own canvas over the game's, its AD_CLOSE button exists only
// while it is up, and while it is up the game's buttons and back key get nothing.
TEST(SimulatedAds, TheCardTakesAllInputUntilItsCloseButtonIsClicked) {
  test::TestGame game;
  SimulatedAdNetwork& net = drawnNetwork(game);
  auto ad = showDrawnInterstitial(game, net);
  ASSERT_NE(game.object("AD_CLOSE"), nullptr);
  game.click("BUTTON_STAGE_1");  // under the card: no click reaches it
  game.input().backPressed = true;
  game.frame();
  game.input().backPressed = false;
  game.frame(2);
  EXPECT_EQ(game.activeScene(), "Stage");
  game.click("AD_CLOSE");  // before its button works: nothing
  EXPECT_NE(game.object("AD_CLOSE"), nullptr);
  game.frame(120);
  game.click("AD_CLOSE");
  EXPECT_EQ(game.object("AD_CLOSE"), nullptr);
  EXPECT_FALSE(net.takesInput());
  game.click("BUTTON_STAGE_1");
  game.frame(2);
  EXPECT_EQ(game.activeScene(), "Stage1");
}

// The interstitial's PLAY NOW is drawn by the card's picture: its click target adds nothing on top,
// so no plain panel hides the button.
TEST(SimulatedAds, TheInterstitialsActionButtonIsTheCardsOwnPicture) {
  test::TestGame game;
  SimulatedAdNetwork& net = drawnNetwork(game);
  auto ad = showDrawnInterstitial(game, net);
  ASSERT_NE(game.object("AD_ACTION"), nullptr);
  DrawList list;
  buildDrawList(game.world(), 720, 1280, list, game.engine().config().referenceSize);
  for (const DrawItem& item : list.items)
    if (const auto* fill = std::get_if<DrawFill>(&item)) {
      const bool overAction = fill->rect.y < 1010 && fill->rect.y + fill->rect.h > 1010 &&
                              fill->rect.x < 360 && fill->rect.x + fill->rect.w > 360;
      EXPECT_FALSE(overAction && fill->color.a > 0) << "a panel over PLAY NOW";
    }
  game.click("AD_ACTION");
  EXPECT_FALSE(net.takesInput());
}

// A capture of the screen holds the game's own screen: the draw list without overlays has none
// of the banner, and a save with a small undrawn screen still gives the full reference screen.
TEST(SimulatedAds, ACaptureLeavesTheBannerOutAndIsTheReferenceScreen) {
  test::TestGame game(test::TestGameOptions{.screenWidth = 450, .screenHeight = 800,
                                            .captureDevice = true});
  SimulatedAdNetwork& net = drawnNetwork(game);
  auto banner = net.createBanner(kBanner, AdSize::Banner, AdPosition::Top);
  banner->loadAd(testRequest());
  game.frame(2);
  const Texture* bannerPicture = game.engine().pictures().get("ad_banner")->texture.get();
  auto showsBanner = [&](bool overlays) {
    DrawList list;
    buildDrawList(game.world(), 720, 1280, list, game.engine().config().referenceSize, overlays);
    for (const DrawItem& item : list.items)
      if (const auto* q = std::get_if<DrawQuad>(&item); q && q->texture.get() == bannerPicture)
        return true;
    return false;
  };
  EXPECT_TRUE(showsBanner(true));
  EXPECT_FALSE(showsBanner(false));

  game.engine().services().requestScreenCapture("capture.png");
  game.frame();
  std::string bytes = test::readBytes(game.dataDir() / "capture.png");
  std::vector<uint8_t> png(bytes.begin(), bytes.end());
  auto shot = game.engine().pictures().codec().decode(png, nullptr);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 720);
  EXPECT_EQ(shot->height, 1280);
}

// A tap on a house ad leads to this very game: the banner opens, leaves and is closed at once; the
// interstitial's own button leaves and closes the card, before its close button works too.
TEST(SimulatedAds, ClickThroughsReportLeavingTheApplication) {
  test::TestGame game;
  SimulatedAdNetwork& net = drawnNetwork(game);
  auto banner = net.createBanner(kBanner, AdSize::Banner, AdPosition::Top);
  auto bannerSeen = listen(*banner);
  banner->OnAdLeavingApplication.add([bannerSeen](Ad&, const AdNotice&) { bannerSeen->push_back("left"); });
  banner->loadAd(testRequest());
  game.frame();
  game.click("AD_BANNER");
  EXPECT_EQ(*bannerSeen, (std::vector<std::string>{"loaded", "opened", "left", "closed"}));
  EXPECT_EQ(game.activeScene(), "Stage");  // the tap never reached the game

  auto ad = net.createInterstitial("house/interstitial/9d04a6f3");
  auto seen = listen(*ad);
  ad->OnAdLeavingApplication.add([seen](Ad&, const AdNotice&) { seen->push_back("left"); });
  ad->loadAd(testRequest());
  game.frame();
  ad->show();
  game.frame();
  game.click("AD_ACTION");
  EXPECT_FALSE(net.takesInput());
  EXPECT_EQ(game.object("AD_CLOSE"), nullptr);
  EXPECT_EQ(*seen, (std::vector<std::string>{"loaded", "opened", "left", "closed"}));
}

}  // namespace
}  // namespace rr
