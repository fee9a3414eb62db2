/*
 * Runs a banner, an interstitial and a rewarded ad through the ad network. Each request lets go of
 * the previous ad, creates a new one, subscribes the handlers and only then loads it. The handlers
 * write to the log, and the one for an earned reward also adds lives to the settings store and
 * requests the next rewarded ad. Without an ad network the requests return early and the ad
 * pointers stay null, which the query and show methods check for.
 */
#include "game/ads/admob_script.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/scene/context.h"
#include "platform/scene/ref.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"

namespace rr {

namespace {

// Store key of the extra lives; a missing entry counts as 0. Changing this text would leave counts
// saved under the old key unread.
constexpr const char* kCoin1Up = "COIN1UP";

// The shortest decimal form that reads back as the same double: 1, 2.9, 0.5.
std::string decimal(double v) { return shortestText(v); }

using Member = void (AdmobScript::*)(Ad&, const AdNotice&);

// A handler that reaches the controller by id, so that a notification that comes after the
// controller is gone does nothing.
AdNotification::Handler bind(AdmobScript& self, Member member) {
  return [ref = Ref<AdmobScript>(&self), member](Ad& sender, const AdNotice& notice) {
    if (AdmobScript* s = ref.get()) (s->*member)(sender, notice);
  };
}

}  // namespace

// ---- lifecycle ----

void AdmobScript::onCreated() { context().world().keepAcrossScenes(&object()); }

// The callback is empty, so nothing here waits for initialization to finish before ads are
// requested.
void AdmobScript::onStart() {
  if (AdNetwork* ads = context().ads()) ads->initialize([] {});
}

// Handlers are removed before destroy, so that nothing the ad might raise while being torn down
// reaches this controller.
void AdmobScript::onDestroyed() {
  context().log().write("Destroy");
  if (viewBanner) {
    unsubscribeBanner();
    viewBanner->destroy();
  }
  if (viewInterstitial) {
    unsubscribeInterstitial();
    viewInterstitial->destroy();
  }
  if (viewRewardedAd) unsubscribeRewardedAd();
}

// ---- requests ----

AdRequest AdmobScript::CreateAdRequest() const {
  AdRequestBuilder builder;
  for (const std::string& device : settings_.testDevices) builder.addTestDevice(device);
  builder.addKeyword(settings_.keyword);
  return builder.build();
}

// Needs a non-null viewBanner. The order of n must match the slots that RequestBanner fills: slot
// 3, for example, is OnAdClosed in both. A key is removed from the notification that issued it, so
// reordering one list means reordering the other.
void AdmobScript::unsubscribeBanner() {
  BannerView& b = *viewBanner;
  AdNotification* n[5] = {&b.OnAdLoaded, &b.OnAdFailedToLoad, &b.OnAdOpening, &b.OnAdClosed,
                          &b.OnAdLeavingApplication};
  for (int i = 0; i < 5; ++i) n[i]->remove(bannerKeys_[i]);
}

void AdmobScript::unsubscribeInterstitial() {
  InterstitialAd& a = *viewInterstitial;
  AdNotification* n[5] = {&a.OnAdLoaded, &a.OnAdFailedToLoad, &a.OnAdOpening, &a.OnAdClosed,
                          &a.OnAdLeavingApplication};
  for (int i = 0; i < 5; ++i) n[i]->remove(interstitialKeys_[i]);
}

// The same slot rule with six entries: unlike the other two ads, slot 4 is the earned reward and
// slot 5 the failure to show.
void AdmobScript::unsubscribeRewardedAd() {
  RewardedAd& a = *viewRewardedAd;
  AdNotification* n[6] = {&a.OnAdLoaded, &a.OnAdFailedToLoad, &a.OnAdOpening,
                          &a.OnAdClosed, &a.OnUserEarnedReward, &a.OnAdFailedToShow};
  for (int i = 0; i < 6; ++i) n[i]->remove(rewardedKeys_[i]);
}

void AdmobScript::RequestBanner() {
  AdNetwork* ads = context().ads();
  if (!ads) return;
  if (viewBanner) {
    unsubscribeBanner();
    viewBanner->destroy();
  }
  viewBanner = ads->createBanner(settings_.bannerUnitId, AdSize::Banner, AdPosition::Top);
  BannerView& b = *viewBanner;
  bannerKeys_[0] = b.OnAdLoaded.add(bind(*this, &AdmobScript::HandleAdLoaded));
  bannerKeys_[1] = b.OnAdFailedToLoad.add(bind(*this, &AdmobScript::HandleAdFailedToLoad));
  bannerKeys_[2] = b.OnAdOpening.add(bind(*this, &AdmobScript::HandleAdOpened));
  bannerKeys_[3] = b.OnAdClosed.add(bind(*this, &AdmobScript::HandleAdClosed));
  bannerKeys_[4] = b.OnAdLeavingApplication.add(bind(*this, &AdmobScript::HandleAdLeftApplication));
  // Loading comes last, so that a result raised during the call already finds its handlers
  // subscribed.
  b.loadAd(CreateAdRequest());
}

void AdmobScript::RequestInterstitial() {
  AdNetwork* ads = context().ads();
  if (!ads) return;
  if (viewInterstitial) {
    unsubscribeInterstitial();
    viewInterstitial->destroy();
  }
  viewInterstitial = ads->createInterstitial(settings_.interstitialUnitId);
  InterstitialAd& a = *viewInterstitial;
  interstitialKeys_[0] = a.OnAdLoaded.add(bind(*this, &AdmobScript::HandleInterstitialLoaded));
  interstitialKeys_[1] =
      a.OnAdFailedToLoad.add(bind(*this, &AdmobScript::HandleInterstitialFailedToLoad));
  interstitialKeys_[2] = a.OnAdOpening.add(bind(*this, &AdmobScript::HandleInterstitialOpened));
  interstitialKeys_[3] = a.OnAdClosed.add(bind(*this, &AdmobScript::HandleInterstitialClosed));
  interstitialKeys_[4] =
      a.OnAdLeavingApplication.add(bind(*this, &AdmobScript::HandleInterstitialLeftApplication));
  a.loadAd(CreateAdRequest());
}

void AdmobScript::RequestRewardedAd() {
  AdNetwork* ads = context().ads();
  if (!ads) return;
  if (viewRewardedAd) {
    // The SDK has no destroy for a rewarded ad: it is only let go.
    unsubscribeRewardedAd();
    viewRewardedAd = nullptr;
  }
  viewRewardedAd = ads->createRewardedAd(settings_.rewardedUnitId);
  RewardedAd& a = *viewRewardedAd;
  rewardedKeys_[0] = a.OnAdLoaded.add(bind(*this, &AdmobScript::HandleRewardedAdLoaded));
  rewardedKeys_[1] = a.OnAdFailedToLoad.add(bind(*this, &AdmobScript::HandleRewardedAdFailedToLoad));
  rewardedKeys_[2] = a.OnAdOpening.add(bind(*this, &AdmobScript::HandleRewardedAdOpened));
  rewardedKeys_[3] = a.OnAdClosed.add(bind(*this, &AdmobScript::HandleRewardedAdClosed));
  rewardedKeys_[4] =
      a.OnUserEarnedReward.add(bind(*this, &AdmobScript::HandleRewardedAdUserEarnedReward));
  rewardedKeys_[5] = a.OnAdFailedToShow.add(bind(*this, &AdmobScript::HandleRewardedAdFailedToShow));
  a.loadAd(CreateAdRequest());
}

// ---- what the controller asks ----

void AdmobScript::HideBanner(bool boolIsHide) {
  // The wish is not remembered: a call made before a banner exists is dropped, and a banner
  // requested later does not take it over.
  if (!viewBanner) return;
  if (boolIsHide)
    viewBanner->hide();
  else
    viewBanner->show();
}

bool AdmobScript::IsInterstitialLoaded() const { return viewInterstitial && viewInterstitial->isLoaded(); }

void AdmobScript::ShowInterstitial() {
  // The loaded check also covers the null pointer, so a call without an interstitial does nothing.
  if (IsInterstitialLoaded()) viewInterstitial->show();
}

bool AdmobScript::IsInterstitialShowing() const {
  return viewInterstitial && viewInterstitial->isShowing();
}

bool AdmobScript::HasReward() const { return viewRewardedAd && viewRewardedAd->isLoaded(); }

void AdmobScript::GetReward() {
  if (!HasReward()) return;
  viewRewardedAd->show();
  // Clears the mark left by the last payout. HandleRewardedAdUserEarnedReward sets it when it pays
  // and ignores further rewards until this line runs again.
  boolIsGetRewarded = false;
}

// ---- notifications ----

void AdmobScript::HandleAdLoaded(Ad&, const AdNotice&) { context().log().write("AdLoaded"); }

// A failure is only logged. No retry is made here; another attempt needs a new call to
// RequestBanner.
void AdmobScript::HandleAdFailedToLoad(Ad&, const AdNotice& args) {
  context().log().write("FailedToReceiveAd: " + args.message);
}

void AdmobScript::HandleAdOpened(Ad&, const AdNotice&) { context().log().write("AdOpened"); }

void AdmobScript::HandleAdClosed(Ad&, const AdNotice&) { context().log().write("AdClosed"); }

void AdmobScript::HandleAdLeftApplication(Ad&, const AdNotice&) {
  context().log().write("AdLeftApplication");
}

void AdmobScript::HandleInterstitialLoaded(Ad&, const AdNotice&) {
  context().log().write("InterstitialLoaded");
}

void AdmobScript::HandleInterstitialFailedToLoad(Ad&, const AdNotice& args) {
  context().log().write("InterstitialFailedToLoad: " + args.message);
}

void AdmobScript::HandleInterstitialOpened(Ad&, const AdNotice&) {
  context().log().write("InterstitialOpened");
}

void AdmobScript::HandleInterstitialClosed(Ad&, const AdNotice&) {
  context().log().write("InterstitialClosed");
}

void AdmobScript::HandleInterstitialLeftApplication(Ad&, const AdNotice&) {
  context().log().write("InterstitialLeftApplication");
}

void AdmobScript::HandleRewardedAdLoaded(Ad&, const AdNotice&) {
  context().log().write("RewardedAdLoaded");
}

void AdmobScript::HandleRewardedAdFailedToLoad(Ad&, const AdNotice& args) {
  context().log().write("RewardedAdFailedToLoad: " + args.message);
}

void AdmobScript::HandleRewardedAdOpened(Ad&, const AdNotice&) {
  context().log().write("RewardedAdOpened");
}

// Closing the ad pays nothing and requests nothing; both belong to the earned-reward handler.
void AdmobScript::HandleRewardedAdClosed(Ad&, const AdNotice&) {
  context().log().write("RewardedAdClosed");
}

void AdmobScript::HandleRewardedAdUserEarnedReward(Ad&, const AdNotice& args) {
  context().log().write("RewardedAdUserEarnedReward : " + decimal(args.rewardAmount) + " " +
                        args.rewardType);
  // A repeated notification is still logged above, but it pays no second time and requests no
  // further ad.
  if (boolIsGetRewarded) return;
  boolIsGetRewarded = true;
  SettingsStore& store = context().store();
  // In double, so that no amount can overflow before the cap; an amount that is not a number
  // adds nothing.
  const double add = std::isfinite(args.rewardAmount) ? std::trunc(args.rewardAmount) : 0.0;
  // With 97 lives stored and a reward of 5.9, add is 5 and the sum of 102 is cut to 99. A stored
  // count above 99 is cut too, even when add is 0.
  double lives = static_cast<double>(store.getInt(kCoin1Up, 0)) + add;
  if (lives > kMaxExtraLives) lives = kMaxExtraLives;
  // A negative amount lowers the count. This floor keeps the value within int32_t, since casting a
  // double outside that range is undefined behaviour.
  if (lives < INT32_MIN) lives = INT32_MIN;
  store.setInt(kCoin1Up, static_cast<int32_t>(lives));
  store.save();
  // Runs inside the old ad's own notification: the call unsubscribes that ad, this handler
  // included, and lets go of it before creating the next.
  RequestRewardedAd();
}

// Only logged: the ad is kept and no new one is requested.
void AdmobScript::HandleRewardedAdFailedToShow(Ad&, const AdNotice& args) {
  context().log().write("RewardedAdFailedToShow: " + args.message);
}

}  // namespace rr
