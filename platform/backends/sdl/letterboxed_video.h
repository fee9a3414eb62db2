// A screen letterboxed in a larger output, for headless runs of any --size: the game draws into
// the 9:16 screen (the inner device, of the viewport's size), and the output adds the black bars
// beside it, exactly where a window of that size puts them.
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/devices.h"

namespace rr {

class LetterboxedVideo : public VideoDevice {
 public:
  // `makeScreen` makes the inner device for a screen of the given size.
  template <class MakeScreen>
  LetterboxedVideo(int outputW, int outputH, MakeScreen makeScreen)
      : LetterboxedVideo(outputW, outputH) {
    screen_ = makeScreen(viewport_.w, viewport_.h);
  }

  int screenWidth() const override { return viewport_.w; }
  int screenHeight() const override { return viewport_.h; }
  bool wantsFrame() const override { return screen_->wantsFrame(); }
  void render(const DrawList& list) override { screen_->render(list); }
  std::optional<DecodedImage> readPixels() override { return screen_->readPixels(); }
  std::optional<DecodedImage> readOutput() override;
  void present() override { screen_->present(); }
  void requestFrame() override { screen_->requestFrame(); }

  // The screen in output pixels, top-left origin.
  const RectI& viewport() const { return viewport_; }

 private:
  LetterboxedVideo(int outputW, int outputH);

  int outputW_, outputH_;
  RectI viewport_;
  std::unique_ptr<VideoDevice> screen_;
};

}  // namespace rr
