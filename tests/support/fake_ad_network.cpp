/*
 * Stands in for the advertising SDK by keeping a shared pointer to each ad the game creates, so a
 * test can still inspect an ad after the game lets go of it. Nothing loads or closes by itself:
 * the test calls finishLoad, close or earn, which raise the notification on the game's handlers.
 * addFakeAds connects the network and the ad controller to a test game.
 */
#include "tests/support/fake_ad_network.h"

#include "app/ad_setup.h"
#include "game/ads/admob_script.h"
#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr::test {

size_t FakeBanner::handlers() const {
  return OnAdLoaded.size() + OnAdFailedToLoad.size() + OnAdOpening.size() + OnAdClosed.size() +
         OnAdLeavingApplication.size();
}

size_t FakeInterstitial::handlers() const {
  return OnAdLoaded.size() + OnAdFailedToLoad.size() + OnAdOpening.size() + OnAdClosed.size() +
         OnAdLeavingApplication.size();
}

// The flag is set before the notification, so a handler that asks isLoaded() already gets true.
void FakeInterstitial::finishLoad() {
  loaded = true;
  OnAdLoaded.raise(*this, {});
}

void FakeInterstitial::close() {
  showing = false;
  OnAdClosed.raise(*this, {});
}

size_t FakeRewarded::handlers() const {
  return OnAdLoaded.size() + OnAdFailedToLoad.size() + OnAdOpening.size() + OnAdClosed.size() +
         OnUserEarnedReward.size() + OnAdFailedToShow.size();
}

void FakeRewarded::finishLoad() {
  loaded = true;
  OnAdLoaded.raise(*this, {});
}

// Raises only the reward notification; the loaded flag and the show count stay as they were.
void FakeRewarded::earn(double amount, const std::string& type) {
  OnUserEarnedReward.raise(*this, AdNotice{"", type, amount});
}

std::shared_ptr<BannerView> FakeAdNetwork::createBanner(const std::string& unit, AdSize, AdPosition) {
  banners.push_back(std::make_shared<FakeBanner>());
  banners.back()->unitId = unit;
  return banners.back();
}

std::shared_ptr<InterstitialAd> FakeAdNetwork::createInterstitial(const std::string& unit) {
  interstitials.push_back(std::make_shared<FakeInterstitial>());
  interstitials.back()->unitId = unit;
  return interstitials.back();
}

std::shared_ptr<RewardedAd> FakeAdNetwork::createRewardedAd(const std::string& unit) {
  rewardeds.push_back(std::make_shared<FakeRewarded>());
  rewardeds.back()->unitId = unit;
  return rewardeds.back();
}

AdSettings buildAdSettings() { return readAdSettings(gameAssets() / "ads" / "ad_settings.json"); }

FakeAdNetwork& addFakeAds(TestGame& game) {
  auto network = std::make_unique<FakeAdNetwork>();
  // Taken before the move: ownership passes to the engine, but the object stays where it is, so
  // the reference holds as long as the engine keeps the network.
  FakeAdNetwork& ref = *network;
  game.engine().setAdNetwork(std::move(network));
  game.world().createObject("ADMOB").addComponent<AdmobScript>(buildAdSettings());
  return ref;
}

}  // namespace rr::test
