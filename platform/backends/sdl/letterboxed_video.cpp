/*
 * Sizes the viewport for the output and builds the full output picture from the inner screen's
 * pixels.
 */
#include "platform/backends/sdl/letterboxed_video.h"

#include <algorithm>
#include <cstring>

#include "platform/core/viewport.h"

namespace rr {

// The public constructor delegates here first, since it needs viewport_ to size screen_.
LetterboxedVideo::LetterboxedVideo(int outputW, int outputH)
    : outputW_(std::max(outputW, 1)),
      outputH_(std::max(outputH, 1)),
      viewport_(portraitViewport(outputW_, outputH_)) {}

std::optional<DecodedImage> LetterboxedVideo::readOutput() {
  std::optional<DecodedImage> screen = screen_->readPixels();
  // A failed read is passed on as it is, and a screen that fills the output needs no bars.
  if (!screen || (screen->width == outputW_ && screen->height == outputH_)) return screen;
  DecodedImage out;
  out.width = outputW_;
  out.height = outputH_;
  // Opaque black bars, as the window clears them.
  out.rgba.assign(static_cast<size_t>(outputW_) * outputH_ * 4, 0);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  // Limits the copy to what fits right of and below the viewport's corner, so a larger screen
  // cannot write outside the output.
  const int w = std::min(screen->width, outputW_ - viewport_.x);
  const int h = std::min(screen->height, outputH_ - viewport_.y);
  for (int row = 0; row < h; ++row)
    std::memcpy(&out.rgba[(static_cast<size_t>(viewport_.y + row) * outputW_ + viewport_.x) * 4],
                &screen->rgba[static_cast<size_t>(row) * screen->width * 4],
                static_cast<size_t>(w) * 4);
  return out;
}

}  // namespace rr
