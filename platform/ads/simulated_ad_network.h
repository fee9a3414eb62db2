// A local ad network for the desktop: it loads banners, interstitials and rewarded ads with our
// own house content after a latency counted in frames, fills a share of the requests, fails loads
// on demand, and delivers every notification between frames. A full-screen ad is a card that the
// player closes with its AD_CLOSE button; while it is up it takes all input. Nothing leaves the
// machine. Headless runs and windows behave alike: the card and the banner are scene objects on a
// canvas of their own (ad_overlay.h), drawn like the rest of the UI.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace rr {

class World;
class Pictures;
class AdOverlay;

enum class AdKind { Banner, Interstitial, Rewarded };

struct SimulatedAdConfig {
  // Frames from a load request to its notification.
  int latencyFrames = 40;
  // Share of the requests that load (0 to 1); drawn on the network's own generator.
  double fill = 1.0;
  // Frames after an interstitial has opened in which interstitial loads get no fill, counted on
  // the network's own frames: the frequency cap of an ad unit (0: none).
  int interstitialCapFrames = 0;
  // Loads of these kinds fail with the message given.
  std::map<AdKind, std::string> failures;
  // Frames from an interstitial's opening until its close button works (3 s).
  int closeDelayFrames = 120;
  // Frames a rewarded ad counts down before the reward is earned (5 s).
  int rewardFrames = 200;
  // Seeds the network's generator (the run's --seed), kept apart from the game's.
  uint64_t seed = 1;
};

// What the network has done with one kind of ad: loads completed and showings.
struct AdCounts {
  int loaded = 0;
  int shown = 0;
};

// Where a network shows its banner and cards: the run's world and pictures, and the canvas units
// that the screen spans (the engine's reference size).
struct AdScreen {
  World& world;
  Pictures& pictures;
  Vec2 referenceSize;
};

// The full-screen card, as the overlay draws it.
struct AdCard {
  AdKind kind = AdKind::Interstitial;
  int framesOpen = 0;
  bool closeActive = false;
  bool rewardEarned = false;
  // Whole seconds left until the close button works (interstitial) or the reward (rewarded).
  int secondsLeft = 0;
};

class SimulatedAdNetwork final : public AdNetwork {
 public:
  // With a screen the network draws its banner and cards there; without, it is the model alone.
  explicit SimulatedAdNetwork(SimulatedAdConfig config,
                              const std::optional<AdScreen>& screen = std::nullopt);
  ~SimulatedAdNetwork() override;

  void initialize(std::function<void()> onComplete) override;
  std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;
  void endOfFrame() override;
  bool takesInput() const override { return card_.has_value(); }

  // The card's close button: closes the card once the button works; earlier it does nothing.
  void closeCard();
  // A tap on the banner, and on the interstitial's own button: the click-through of an ad. Our
  // house ads lead to this game, so the player "leaves" and is back at once: the banner reports
  // opened, left application and closed; the interstitial left application and closed.
  void clickBanner();
  void clickCardAction();
  const std::optional<AdCard>& card() const { return card_; }
  bool bannerVisible() const;

  const AdCounts& counts(AdKind kind) const { return counts_.at(kind); }
  // Every notification delivered, in order ("interstitial loaded", "banner failed to load: ...").
  const std::vector<std::string>& notifications() const { return notifications_; }
  const SimulatedAdConfig& config() const { return config_; }

  // Used by the network's ads.
  struct Loadable;
  void requestLoad(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                   std::weak_ptr<Loadable> ad);
  void queue(std::function<void()> notify);
  void note(AdKind kind, const std::string& what);
  void countShown(AdKind kind) { ++counts_[kind].shown; }
  bool openCard(AdKind kind, std::weak_ptr<Loadable> ad);

 private:
  struct Pending {
    int64_t due;
    std::function<void()> notify;
  };
  // Why a load cannot succeed, checked when it is requested; empty when it may.
  std::string refusal(AdKind kind, const std::string& adUnitId, const AdRequest& request);
  void advanceCard();

  SimulatedAdConfig config_;
  Random random_;
  int64_t frame_ = 0;
  int64_t interstitialCapEnd_ = 0;  // the first frame after the cap
  std::vector<Pending> pending_;
  std::map<AdKind, AdCounts> counts_;
  std::vector<std::string> notifications_;
  std::optional<AdCard> card_;
  std::shared_ptr<Loadable> cardAd_;  // the ad of the card, alive while it is up
  std::weak_ptr<Loadable> banner_;  // the latest banner: the one on the screen
  std::unique_ptr<AdOverlay> overlay_;
};

// Checks of the ad-unit identifiers and test devices of our own form, shared with the settings'
// reader: "house/banner/3f9a0c21" (kind and eight lowercase hexadecimal digits), and test devices
// of 32 hexadecimal digits after the emulator marker "SIMULATOR".
bool isAdUnitId(const std::string& id, AdKind kind);
bool isTestDeviceId(const std::string& id);
const char* adKindName(AdKind kind);

}  // namespace rr
