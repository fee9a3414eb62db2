// The ad controller: the game's only contact with the advertising SDK. It requests a banner, an
// interstitial and a rewarded ad at every scene start, writes every notification to the log,
// shows or hides the banner and shows the interstitial when the game-flow controller asks, and
// turns a watched rewarded ad into extra lives ("COIN1UP"). Its object survives scene switches.
// The runner makes it, with the build's ad settings, when ads are on; no scene places one.
#pragma once

#include <memory>

#include "game/ads/ad_settings.h"
#include "platform/scene/object.h"

namespace rr {

class Ad;
struct AdNotice;
class BannerView;
class InterstitialAd;
class RewardedAd;
struct AdRequest;

class AdmobScript : public Behaviour {
 public:
  // The most extra lives the store holds.
  static constexpr int32_t kMaxExtraLives = 99;

  explicit AdmobScript(AdSettings settings = {}) : settings_(std::move(settings)) {}

  void onCreated() override;
  void onStart() override;
  void onDestroyed() override;

  // ---- called by the game-flow controller ----
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardedAd();
  void HideBanner(bool boolIsHide);
  bool IsInterstitialLoaded() const;
  void ShowInterstitial();
  bool HasReward() const;
  void GetReward();
  // The interstitial is on the screen (opened and not yet closed).
  bool IsInterstitialShowing() const;

  // ---- the SDK's notifications ----
  void HandleAdLoaded(Ad& sender, const AdNotice& args);
  void HandleAdFailedToLoad(Ad& sender, const AdNotice& args);
  void HandleAdOpened(Ad& sender, const AdNotice& args);
  void HandleAdClosed(Ad& sender, const AdNotice& args);
  void HandleAdLeftApplication(Ad& sender, const AdNotice& args);
  void HandleInterstitialLoaded(Ad& sender, const AdNotice& args);
  void HandleInterstitialFailedToLoad(Ad& sender, const AdNotice& args);
  void HandleInterstitialOpened(Ad& sender, const AdNotice& args);
  void HandleInterstitialClosed(Ad& sender, const AdNotice& args);
  void HandleInterstitialLeftApplication(Ad& sender, const AdNotice& args);
  void HandleRewardedAdLoaded(Ad& sender, const AdNotice& args);
  void HandleRewardedAdFailedToLoad(Ad& sender, const AdNotice& args);
  void HandleRewardedAdOpened(Ad& sender, const AdNotice& args);
  void HandleRewardedAdClosed(Ad& sender, const AdNotice& args);
  void HandleRewardedAdUserEarnedReward(Ad& sender, const AdNotice& args);
  void HandleRewardedAdFailedToShow(Ad& sender, const AdNotice& args);

  const AdSettings& settings() const { return settings_; }

 private:
  AdRequest CreateAdRequest() const;
  void unsubscribeBanner();
  void unsubscribeInterstitial();
  void unsubscribeRewardedAd();

  // ---- fields, in declared order ----
  std::shared_ptr<BannerView> viewBanner;
  std::shared_ptr<InterstitialAd> viewInterstitial;
  std::shared_ptr<RewardedAd> viewRewardedAd;
  bool boolIsGetRewarded = false;

  AdSettings settings_;
  // Keys of the handlers subscribed to the current ads, for unsubscribing them.
  int bannerKeys_[5] = {};
  int interstitialKeys_[5] = {};
  int rewardedKeys_[6] = {};
};

}  // namespace rr
