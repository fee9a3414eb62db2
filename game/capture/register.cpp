/*
 * Ties the two capture behaviours to the type names under which the registry knows them.
 */
#include "game/capture/screen_capture_script.h"
#include "game/capture/share_picture_script.h"
#include "platform/scene/registry.h"

namespace rr {

void registerCapture(Registry& registry) {
  registry.add<ScreenCaptureScript>("ScreenCaptureScript");
  registry.add<SharePictureScript>("SharePictureScript");
}

}  // namespace rr
