/*
 * Runs the loading, showing, clicking and closing of ads on a frame counter and one queue of
 * pending callbacks. An ad object passes its load to the network, which settles the outcome at
 * once but reports it frames later; showing an ad claims the single full-screen card or puts the
 * banner on the screen. Clicks and closes change the card's state immediately and queue their
 * notifications. endOfFrame() drives it all: it ages the card, delivers what is due, advances the
 * counter and then lets the overlay, if there is one, catch up with the result.
 */
#include "platform/ads/simulated_ad_network.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/ads/ad_overlay.h"

namespace rr {

// The state every ad of the network shares, and the notifications only some kinds raise.
struct SimulatedAdNetwork::Loadable {
  virtual ~Loadable() = default;
  // The ad as the game holds it: the sender of its notifications.
  virtual LoadingAd& self() = 0;
  // Null marks a kind that has no such notification; the kinds that have one override it.
  virtual AdNotification* rewardNotification() { return nullptr; }
  virtual AdNotification* leavingNotification() { return nullptr; }
  // Runs with loaded already true but before OnAdLoaded, so handlers find the ad's state up to
  // date.
  virtual void onLoaded() {}
  bool loaded = false;
  bool destroyed = false;
  bool showing = false;  // a card that is up, or a banner on the screen
};

namespace {

using Loadable = SimulatedAdNetwork::Loadable;

// Raises one notification of an ad between frames. The ad stays alive until then, as its sender,
// even when the game has let it go.
void raiseLater(SimulatedAdNetwork& net, AdKind kind, std::shared_ptr<Loadable> ad,
                AdNotification& (*which)(Loadable&), std::string what, AdNotice notice = {}) {
  // The closure holds the ad by shared_ptr, and destroyed is tested at delivery rather than here:
  // a destroy() in between drops the notification and its note.
  net.queue([&net, kind, ad, which, what, notice] {
    if (ad->destroyed) return;
    net.note(kind, what);
    which(*ad).raise(ad->self(), notice);
  });
}

AdNotification& opening(Loadable& l) { return l.self().OnAdOpening; }
AdNotification& closed(Loadable& l) { return l.self().OnAdClosed; }
// Only for banners and interstitials: a rewarded ad returns null here and the dereference would
// fail.
AdNotification& leaving(Loadable& l) { return *l.leavingNotification(); }

// What the three simulated kinds share: the network they load from and their ad unit.
template <class Kind, AdKind kKind>
class SimAd : public Kind, public Loadable, public std::enable_shared_from_this<SimAd<Kind, kKind>> {
 public:
  SimAd(SimulatedAdNetwork& net, std::string unit) : net_(net), unit_(std::move(unit)) {}
  LoadingAd& self() override { return *this; }
  void loadAd(const AdRequest& request) override {
    // Passes a weak pointer, so a load in progress does not keep the ad alive; if the game
    // releases it first, the result is dropped silently.
    if (!destroyed) net_.requestLoad(kKind, unit_, request, this->weak_from_this());
  }

 protected:
  SimulatedAdNetwork& net_;

 private:
  std::string unit_;
};

class SimBanner final : public SimAd<BannerView, AdKind::Banner> {
 public:
  using SimAd::SimAd;
  AdNotification* leavingNotification() override { return &OnAdLeavingApplication; }

  void show() override {
    visible_ = true;
    refresh();
  }
  void hide() override {
    visible_ = false;
    refresh();
  }
  void destroy() override {
    destroyed = true;
    refresh();
  }
  void onLoaded() override { refresh(); }
  bool onScreen() const { return loaded && visible_ && !destroyed; }

 private:
  // Each time the banner comes on the screen counts as a showing.
  void refresh() {
    // Only the change from off to on counts: show, hide and show on a loaded banner gives two
    // showings, while a second load of a visible banner adds none.
    if (onScreen() && !showing) net_.countShown(AdKind::Banner);
    showing = onScreen();
  }
  // Banners are shown until hidden, as the mobile SDK does once a banner has loaded.
  bool visible_ = true;
};

class SimInterstitial final : public SimAd<InterstitialAd, AdKind::Interstitial> {
 public:
  using SimAd::SimAd;
  AdNotification* leavingNotification() override { return &OnAdLeavingApplication; }

  bool isLoaded() const override { return loaded && !destroyed; }
  bool isShowing() const override { return showing; }
  void show() override {
    if (!isLoaded()) return;
    // With another card up the call ends without a notification and the ad stays loaded, so show()
    // can be tried again later.
    if (!net_.openCard(AdKind::Interstitial, weak_from_this())) return;
    loaded = false;  // one showing per load
    raiseLater(net_, AdKind::Interstitial, shared_from_this(), opening, "opened");
  }
  void destroy() override { destroyed = true; }
};

class SimRewarded final : public SimAd<RewardedAd, AdKind::Rewarded> {
 public:
  using SimAd::SimAd;
  AdNotification* rewardNotification() override { return &OnUserEarnedReward; }

  bool isLoaded() const override { return loaded; }
  void show() override {
    // The order of the tests matters, because openCard() has a side effect: it is reached only for
    // a loaded ad, and when it succeeds the card is already up and the reason is empty.
    std::string why = !loaded ? "no rewarded ad has loaded"
                              : !net_.openCard(AdKind::Rewarded, weak_from_this())
                                    ? "another ad is on the screen"
                                    : "";
    if (!why.empty()) {
      // Unlike raiseLater(), this holds the ad weakly: a failure is not reported for an ad the
      // game has released.
      net_.queue([net = &net_, weak = weak_from_this(), why] {
        auto ad = weak.lock();
        if (!ad) return;
        net->note(AdKind::Rewarded, "failed to show: " + why);
        ad->OnAdFailedToShow.raise(*ad, AdNotice{why});
      });
      return;
    }
    loaded = false;
    raiseLater(net_, AdKind::Rewarded, shared_from_this(), opening, "opened");
  }
};

// True for an empty string, so callers check the length as well.
bool allHex(const std::string& s, bool lowerOnly) {
  return std::all_of(s.begin(), s.end(), [lowerOnly](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f') ||
           (!lowerOnly && c >= 'A' && c <= 'F');
  });
}

}  // namespace

const char* adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "";
}

bool isAdUnitId(const std::string& id, AdKind kind) {
  const std::string prefix = std::string("house/") + adKindName(kind) + "/";
  // For a banner the prefix "house/banner/" has 13 characters, so the id must have exactly 21.
  if (id.size() != prefix.size() + 8 || id.compare(0, prefix.size(), prefix) != 0) return false;
  return allHex(id.substr(prefix.size()), true);
}

bool isTestDeviceId(const std::string& id) { return id.size() == 32 && allHex(id, false); }

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdConfig config,
                                       const std::optional<AdScreen>& screen)
    : config_(std::move(config)), random_(config_.seed ^ 0xad5eedu) {
  // counts() looks up with at(), which throws for a missing kind, so each gets an entry up front.
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) counts_[k] = {};
  if (screen) overlay_ = std::make_unique<AdOverlay>(*this, *screen);
}

// Defined here because the unique_ptr needs the complete AdOverlay type, which the header only
// declares.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::initialize(std::function<void()> onComplete) {
  queue([onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

std::shared_ptr<BannerView> SimulatedAdNetwork::createBanner(const std::string& adUnitId, AdSize,
                                                             AdPosition) {
  auto banner = std::make_shared<SimBanner>(*this, adUnitId);
  // The newest banner replaces the earlier one for bannerVisible() and clicks. The pointer is
  // weak, so a banner the game releases leaves the screen.
  banner_ = banner;
  return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::createInterstitial(const std::string& adUnitId) {
  return std::make_shared<SimInterstitial>(*this, adUnitId);
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::createRewardedAd(const std::string& adUnitId) {
  return std::make_shared<SimRewarded>(*this, adUnitId);
}

std::string SimulatedAdNetwork::refusal(AdKind kind, const std::string& adUnitId,
                                        const AdRequest& request) {
  // The fill is drawn for every request, so that one failure does not shift the draws of the rest.
  const double draw = static_cast<double>(random_.next() >> 11) * 0x1.0p-53;
  if (!isAdUnitId(adUnitId, kind))
    return "unknown ad unit \"" + adUnitId + "\" for a " + adKindName(kind);
  const auto& devices = request.testDevices;
  if (devices.empty() || devices.front() != "SIMULATOR")
    return "the simulated network serves test requests only (SIMULATOR first)";
  for (size_t i = 1; i < devices.size(); ++i)
    if (!isTestDeviceId(devices[i])) return "bad test device \"" + devices[i] + "\"";
  if (auto f = config_.failures.find(kind); f != config_.failures.end()) return f->second;
  // Tested against the frame of the request, not of its delivery. With a cap of 50 and an opening
  // at frame 100, requests at frames 100 to 149 get no fill and one at 150 may load.
  if (kind == AdKind::Interstitial && frame_ < interstitialCapEnd_) return "no fill";
  if (!(draw < config_.fill)) return "no fill";
  return {};
}

void SimulatedAdNetwork::requestLoad(AdKind kind, const std::string& adUnitId,
                                     const AdRequest& request, std::weak_ptr<Loadable> weak) {
  std::string why = refusal(kind, adUnitId, request);
  // The current frame's endOfFrame() counts as the first: at frame 10 with a latency of 40, due is
  // 49, the 40th call. A latency of 0 or less acts as 1, so the result never arrives inside
  // loadAd() itself.
  const int64_t due = frame_ + std::max(1, config_.latencyFrames) - 1;
  pending_.push_back({due, [this, kind, weak, why] {
                        auto ad = weak.lock();
                        if (!ad || ad->destroyed) return;
                        if (why.empty()) {
                          ad->loaded = true;
                          ++counts_[kind].loaded;
                          note(kind, "loaded");
                          ad->onLoaded();
                          ad->self().OnAdLoaded.raise(ad->self(), {});
                        } else {
                          note(kind, "failed to load: " + why);
                          ad->self().OnAdFailedToLoad.raise(ad->self(), AdNotice{why});
                        }
                      }});
}

void SimulatedAdNetwork::queue(std::function<void()> notify) {
  pending_.push_back({frame_, std::move(notify)});
}

void SimulatedAdNetwork::note(AdKind kind, const std::string& what) {
  notifications_.push_back(std::string(adKindName(kind)) + " " + what);
}

bool SimulatedAdNetwork::openCard(AdKind kind, std::weak_ptr<Loadable> ad) {
  if (card_) return false;
  card_ = AdCard{kind};
  card_->secondsLeft = (kind == AdKind::Interstitial ? config_.closeDelayFrames
                                                     : config_.rewardFrames + 39) / 40;
  card_->closeActive = kind == AdKind::Rewarded || config_.closeDelayFrames <= 0;
  // A strong reference, so the ad lives to report its reward and closing even if the game lets go
  // of it meanwhile.
  cardAd_ = ad.lock();
  if (cardAd_) cardAd_->showing = true;
  countShown(kind);
  if (kind == AdKind::Interstitial) interstitialCapEnd_ = frame_ + config_.interstitialCapFrames;
  return true;
}

void SimulatedAdNetwork::closeCard() {
  if (!card_ || !card_->closeActive) return;
  const AdKind kind = card_->kind;
  card_.reset();
  // Empties cardAd_ while the local pointer carries the ad on to its closed notification.
  auto ad = std::exchange(cardAd_, nullptr);
  if (!ad) return;
  ad->showing = false;
  raiseLater(*this, kind, ad, closed, "closed");
}

void SimulatedAdNetwork::clickBanner() {
  if (card_ || !bannerVisible()) return;
  auto ad = banner_.lock();
  // A house ad leads to this very game: the player leaves for it and is back at once.
  raiseLater(*this, AdKind::Banner, ad, opening, "opened");
  raiseLater(*this, AdKind::Banner, ad, leaving, "left application");
  raiseLater(*this, AdKind::Banner, ad, closed, "closed");
}

void SimulatedAdNetwork::clickCardAction() {
  if (!card_ || card_->kind != AdKind::Interstitial) return;
  // Must come before closeCard(), which clears cardAd_ and queues "closed"; this order delivers
  // "left application" first.
  raiseLater(*this, AdKind::Interstitial, cardAd_, leaving, "left application");
  card_->closeActive = true;  // the click-through ends the showing, whatever the close button says
  closeCard();
}

bool SimulatedAdNetwork::bannerVisible() const {
  auto b = banner_.lock();
  auto* banner = dynamic_cast<const SimBanner*>(b.get());
  return banner && banner->onScreen();
}

void SimulatedAdNetwork::advanceCard() {
  if (!card_) return;
  AdCard& c = *card_;
  ++c.framesOpen;
  if (c.kind == AdKind::Interstitial) {
    c.closeActive = c.framesOpen >= config_.closeDelayFrames;
    // Rounds up to whole seconds at 40 frames each: with a delay of 120, 80 frames open leave (40
    // + 39) / 40 = 1, and 120 leave 39 / 40 = 0.
    c.secondsLeft = std::max(0, (config_.closeDelayFrames - c.framesOpen + 39) / 40);
    return;
  }
  c.secondsLeft = std::max(0, (config_.rewardFrames - c.framesOpen + 39) / 40);
  // rewardEarned lets the reward through once per card. A card closed before rewardFrames is no
  // longer advanced, so it earns nothing.
  if (c.rewardEarned || c.framesOpen < config_.rewardFrames) return;
  c.rewardEarned = true;
  // Queued before endOfFrame() picks out what is due, so the reward is delivered in this same
  // call.
  queue([this, ad = cardAd_] {
    if (!ad) return;
    note(AdKind::Rewarded, "earned reward: 1 life");
    if (AdNotification* n = ad->rewardNotification())
      n->raise(ad->self(), AdNotice{"", "life", 1.0});
  });
}

void SimulatedAdNetwork::endOfFrame() {
  advanceCard();
  // What is due now, in the order it was queued; what the handlers queue waits for its turn.
  std::vector<Pending> due;
  // The stable partition keeps queue order on both sides. Due entries move to their own vector
  // because handlers may push to pending_, which would invalidate iterators into it.
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [this](const Pending& p) { return p.due > frame_; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  pending_.erase(split, pending_.end());
  for (Pending& p : due) p.notify();
  // Advances after the handlers, so what they queue carries a frame already reached and goes out
  // at the next call.
  ++frame_;
  if (overlay_) overlay_->sync();
}

}  // namespace rr
