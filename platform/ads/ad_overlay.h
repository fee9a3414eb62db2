// What a player sees of the simulated ad network: the banner as a strip at the top of the screen
// and a full-screen card with its AD_CLOSE button while an interstitial or a rewarded ad is up.
// They are objects on a canvas of their own that is kept across scenes and sorted over every
// other canvas, so they draw and take clicks like any UI, headless and in a window.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace rr {

class SimulatedAdNetwork;
class World;
class Pictures;
struct AdScreen;
enum class AdKind;

class AdOverlay {
 public:
  // Sorting order of the ad canvas: above the game's canvases.
  static constexpr int kSortingOrder = 1000;

  // The canvas spans `screen.referenceSize`, as the game's own canvases do.
  AdOverlay(SimulatedAdNetwork& network, const AdScreen& screen);
  // Brings the objects in line with the network's state (called between frames).
  void sync();

 private:
  SceneObject& canvas();
  void openCard(AdKind kind);
  void updateCard();
  void closeCard();

  SimulatedAdNetwork& network_;
  World& world_;
  Pictures& pictures_;
  Vec2 referenceSize_;
  ObjectRef canvas_;
  ObjectRef banner_;
  ObjectRef card_;
  ObjectRef countdown_;
  ObjectRef close_;
};

}  // namespace rr
