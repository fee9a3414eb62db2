#include "platform/ads/ad_overlay.h"

#include <string>

#include "platform/ads/simulated_ad_network.h"
#include "platform/draw/pictures.h"
#include "platform/scene/handler.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {

RectTransform& place(SceneObject& o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto& rt = o.addComponent<RectTransform>();
  rt.anchor = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.size = size;
  return rt;
}

// The banner: 320 x 50 of the mobile SDK at 1.4 canvas units a point, clear of the corner buttons.
constexpr Vec2 kBannerSize{448, 70};
constexpr Vec2 kCloseSize{96, 96};

}  // namespace

AdOverlay::AdOverlay(SimulatedAdNetwork& network, const AdScreen& screen)
    : network_(network),
      world_(screen.world),
      pictures_(screen.pictures),
      referenceSize_(screen.referenceSize) {}

SceneObject& AdOverlay::canvas() {
  if (SceneObject* c = canvas_.get()) return *c;
  SceneObject& c = world_.createObject("AD_CANVAS");
  c.addComponent<Canvas>(referenceSize_).sortingOrder = kSortingOrder;
  place(c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, referenceSize_);
  c.addComponent<GraphicRaycaster>();
  world_.keepAcrossScenes(&c);
  canvas_ = &c;
  return c;
}

void AdOverlay::sync() {
  const bool bannerUp = network_.bannerVisible();
  if (bannerUp && !banner_) {
    SceneObject& b = world_.createObject("AD_BANNER");
    b.setParent(&canvas());
    place(b, {0.5f, 1}, {0.5f, 1}, {0, 0}, kBannerSize);
    // It takes a tap, as a real banner does, so the game beneath never sees one.
    b.addComponent<Image>().setSprite(pictures_.get("ad_banner"));
    auto& button = b.addComponent<Button>();
    SimulatedAdNetwork* network = &network_;
    button.onClick.push_back(HandlerBinding(
        button, [network](Component&, int) { network->clickBanner(); }, 0, "AD_BANNER.clickBanner"));
    world_.keepAcrossScenes(&b);
    banner_ = &b;
  }
  if (SceneObject* b = banner_.get(); b && b->activeSelf() != bannerUp) b->setActive(bannerUp);

  const auto& card = network_.card();
  if (card && !card_) openCard(card->kind);
  if (!card && card_) closeCard();
  if (card) updateCard();
}

void AdOverlay::openCard(AdKind kind) {
  SceneObject& c = world_.createObject("AD_CARD");
  c.setParent(&canvas());
  place(c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, referenceSize_);
  // Full screen and a ray target: while it is up no click reaches the game's UI.
  c.addComponent<Image>().setSprite(
      pictures_.get(kind == AdKind::Interstitial ? "ad_interstitial" : "ad_rewarded"));

  SimulatedAdNetwork* network = &network_;
  if (kind == AdKind::Interstitial) {
    // The card's own PLAY NOW button (its place in the card's picture): the click-through.
    SceneObject& action = world_.createObject("AD_ACTION");
    action.setParent(&c);
    place(action, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -370}, {400, 100});
    action.addComponent<Image>();  // no picture of its own: the card's shows the button
    auto& button = action.addComponent<Button>();
    button.onClick.push_back(HandlerBinding(
        button, [network](Component&, int) { network->clickCardAction(); }, 0, "AD_ACTION.clickCardAction"));
  }

  SceneObject& text = world_.createObject("AD_COUNTDOWN");
  text.setParent(&c);
  place(text, {0.5f, 0}, {0.5f, 0.5f}, {0, 110}, {680, 80});
  auto& label = text.addComponent<Text>();
  label.fontSize = 40;
  label.align = 1;

  SceneObject& close = world_.createObject("AD_CLOSE");
  close.setParent(&c);
  // Top left, away from the sound button in the top-right corner beneath, so that a tap too many
  // after the card has gone does not switch the sound.
  place(close, {0, 1}, {0.5f, 0.5f}, {72, -72}, kCloseSize);
  close.addComponent<Image>().setSprite(pictures_.get("ad_close"));
  auto& button = close.addComponent<Button>();
  button.onClick.push_back(HandlerBinding(
      button, [network](Component&, int) { network->closeCard(); }, 0, "AD_CLOSE.closeCard"));

  world_.keepAcrossScenes(&c);
  card_ = &c;
  countdown_ = &text;
  close_ = &close;
}

void AdOverlay::updateCard() {
  const AdCard& card = *network_.card();
  if (SceneObject* c = close_.get())
    if (auto* b = c->getComponent<Button>()) b->interactable = card.closeActive;
  std::string text;
  if (card.kind == AdKind::Interstitial)
    text = card.closeActive ? "" : "CLOSE IN " + std::to_string(card.secondsLeft);
  else
    text = card.rewardEarned ? "REWARD EARNED: 1 LIFE" : "REWARD IN " + std::to_string(card.secondsLeft);
  if (SceneObject* t = countdown_.get())
    if (auto* label = t->getComponent<Text>()) label->setText(text);
}

void AdOverlay::closeCard() {
  // Inactive at once, so that the button is gone from lookups before its object is.
  if (SceneObject* c = card_.get()) {
    c->setActive(false);
    world_.destroy(c);
  }
  card_ = nullptr;
  countdown_ = nullptr;
  close_ = nullptr;
}

}  // namespace rr
