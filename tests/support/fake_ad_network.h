// A scriptable advertising SDK for tests: it records every ad the game creates, with its unit id,
// the requests it was loaded with and the calls made on it, and lets the test load an ad or raise
// any of its notifications when it chooses. Plus the ad controller set up as the runner does it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/ad_settings.h"
#include "platform/ads/ads.h"

namespace rr {
class AdmobScript;
}

namespace rr::test {

class TestGame;

class FakeBanner final : public BannerView {
 public:
  std::string unitId;
  std::vector<AdRequest> loads;
  int shows = 0, hides = 0;
  bool destroyed = false;
  bool visible = false;
  void loadAd(const AdRequest& r) override { loads.push_back(r); }
  void show() override { ++shows, visible = true; }
  void hide() override { ++hides, visible = false; }
  void destroy() override { destroyed = true; }
  // Handlers subscribed over the five notifications.
  size_t handlers() const;
};

class FakeInterstitial final : public InterstitialAd {
 public:
  std::string unitId;
  std::vector<AdRequest> loads;
  bool loaded = false, showing = false, destroyed = false;
  int shows = 0;
  void loadAd(const AdRequest& r) override { loads.push_back(r); }
  bool isLoaded() const override { return loaded && !destroyed; }
  bool isShowing() const override { return showing; }
  void show() override {
    ++shows;
    loaded = false;
    showing = true;
  }
  void destroy() override { destroyed = true; }
  size_t handlers() const;
  // Loads it and raises the loaded notification, as the SDK would.
  void finishLoad();
  // Takes it off the screen and raises the closed notification.
  void close();
};

class FakeRewarded final : public RewardedAd {
 public:
  std::string unitId;
  std::vector<AdRequest> loads;
  bool loaded = false;
  int shows = 0;
  void loadAd(const AdRequest& r) override { loads.push_back(r); }
  bool isLoaded() const override { return loaded; }
  void show() override {
    ++shows;
    loaded = false;
  }
  size_t handlers() const;
  void finishLoad();
  void earn(double amount, const std::string& type = "life");
};

class FakeAdNetwork final : public AdNetwork {
 public:
  // Every ad created, in order; the last is the current one.
  std::vector<std::shared_ptr<FakeBanner>> banners;
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
  std::vector<std::shared_ptr<FakeRewarded>> rewardeds;
  int initializations = 0;
  bool fullScreen = false;

  void initialize(std::function<void()> onComplete) override {
    ++initializations;
    if (onComplete) onComplete();
  }
  std::shared_ptr<BannerView> createBanner(const std::string& unit, AdSize, AdPosition) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unit) override;
  std::shared_ptr<RewardedAd> createRewardedAd(const std::string& unit) override;
  void endOfFrame() override {}
  bool takesInput() const override { return fullScreen; }

  FakeBanner& banner() { return *banners.back(); }
  FakeInterstitial& interstitial() { return *interstitials.back(); }
  FakeRewarded& rewarded() { return *rewardeds.back(); }
};

// The build's ad settings, from the committed settings file.
AdSettings buildAdSettings();

// What the runner does when ads are on: the network on the engine and the kept ad controller,
// before the first scene loads. Returns the network (owned by the engine).
FakeAdNetwork& addFakeAds(TestGame& game);

}  // namespace rr::test
