// The share screen's picture: the hidden picture of the last stage the player has cleared (stage
// 1's before any is cleared) and its number, so that a saved screen is worth keeping. The run's
// score and the high score have labels of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/sprite.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class Image;
class Text;

class SharePictureScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  // The hidden pictures of stages 1 to 6.
  std::vector<SpriteRef> STAGE_PICTURES;
  Ref<Image> UI_PICTURE;
  Ref<Text> UI_STAGE;

  // The last stage cleared: the highest n whose stage n + 1 is unlocked, or 1.
  int32_t lastClearedStage() const;

  void onStart() override;
};

}  // namespace rr
