// The advertising SDK as the game sees it: banners, interstitials and rewarded ads created by an
// ad network, loaded with a request, and notifications that the network delivers on the main
// thread between frames. On a phone the network is the mobile SDK; on the desktop it is the
// simulated network of simulated_ad_network.h; tests have a scriptable fake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rr {

// What a notification carries: the failure message, or the earned reward's type and amount.
struct AdNotice {
  std::string message;
  std::string rewardType;
  double rewardAmount = 0;
};

// The common base of the three kinds of ad, the sender of their notifications.
class Ad {
 public:
  virtual ~Ad() = default;
};

// One notification of an ad. Handlers run in the order they were added; remove() withdraws one.
class AdNotification {
 public:
  using Handler = std::function<void(Ad& sender, const AdNotice& notice)>;
  // A key for remove(); never 0.
  int add(Handler handler);
  void remove(int key);
  // Calls every handler on a copy of the list, so that a handler may add or remove handlers.
  void raise(Ad& sender, const AdNotice& notice) const;
  size_t size() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextKey_ = 1;
};

// A built ad request: the test devices and the keywords, in the order added.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& addTestDevice(std::string id);
  AdRequestBuilder& addKeyword(std::string keyword);
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

// The standard banner size and the one position the game uses.
enum class AdSize { Banner };
enum class AdPosition { Top };

// What every kind of ad raises about its loading and its showing, and how it is loaded.
class LoadingAd : public Ad {
 public:
  AdNotification OnAdLoaded;
  AdNotification OnAdFailedToLoad;
  AdNotification OnAdOpening;
  AdNotification OnAdClosed;

  virtual void loadAd(const AdRequest& request) = 0;
};

class BannerView : public LoadingAd {
 public:
  AdNotification OnAdLeavingApplication;

  virtual void show() = 0;
  virtual void hide() = 0;
  // Takes the banner off the screen for good; later calls do nothing.
  virtual void destroy() = 0;
};

class InterstitialAd : public LoadingAd {
 public:
  AdNotification OnAdLeavingApplication;

  // Loaded and not yet shown: an interstitial shows once.
  virtual bool isLoaded() const = 0;
  // On the screen now (opened and not yet closed).
  virtual bool isShowing() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

class RewardedAd : public LoadingAd {
 public:
  AdNotification OnUserEarnedReward;
  AdNotification OnAdFailedToShow;

  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

// The SDK's entry points, reached by behaviours through Context::ads() (none when ads are off).
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void initialize(std::function<void()> onComplete) = 0;
  virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;

  // Called by the engine between frames, on the main thread: delivers the notifications that are
  // due and moves the network's own timers on by one frame.
  virtual void endOfFrame() = 0;
  // True while a full-screen ad is up: it takes all input, as a real full-screen ad does.
  virtual bool takesInput() const = 0;
};

}  // namespace rr
