// The small device interfaces that a backend implements for the core: video, audio, input source,
// clock and image codec. The core and the game never see SDL; the backends see nothing of the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace rr {

struct DrawList;

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

// Images larger than this on either side are refused before decoding.
inline constexpr int kMaxImageSide = 4096;

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // PNG or JPEG bytes. Refuses other formats and images over kMaxImageSide; `error` says why.
  // Safe to call from several threads at once (a scene's pictures are decoded side by side).
  virtual std::optional<DecodedImage> decode(std::span<const uint8_t> bytes, std::string* error) = 0;
  // Whether decode would take a file of `fileSize` bytes that starts with `head` (some or all of
  // it) as far as its header shows (format, size, limits), without decoding it; `error` says why
  // not. A header that runs past `head` is refused as truncated.
  virtual bool headerAccepted(std::span<const uint8_t> head, uint64_t fileSize,
                              std::string* error) = 0;
  virtual std::vector<uint8_t> encodePng(const DecodedImage& image) = 0;
};

class VideoDevice {
 public:
  virtual ~VideoDevice() = default;
  // The game viewport in pixels.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  // Whether frames are drawn at all this frame (a headless run draws only the frames it captures).
  virtual bool wantsFrame() const = 0;
  virtual void render(const DrawList& list) = 0;
  // The last rendered frame, screen-sized; empty when nothing has been drawn.
  virtual std::optional<DecodedImage> readPixels() = 0;
  // The last frame as the device's whole output shows it, the bars beside the screen included
  // (what --screenshot writes); the screen alone where the screen is the whole output.
  virtual std::optional<DecodedImage> readOutput() { return readPixels(); }
  virtual void present() = 0;
  // Asks for the current frame to be drawn even where frames are normally skipped.
  virtual void requestFrame() = 0;
};

struct ClipInfo {
  int handle = -1;
  float lengthSeconds = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::optional<ClipInfo> loadClip(const std::filesystem::path& file) = 0;
  virtual int openChannel() = 0;
  virtual void closeChannel(int channel) = 0;
  virtual void play(int channel, int clipHandle, bool loop, float volume) = 0;
  virtual void stop(int channel) = 0;
  virtual bool isPlaying(int channel) const = 0;
  // Time passes (virtual time for simulated audio).
  virtual void advance(double seconds) = 0;
};

struct Touch {
  int id = 0;
  Vec2 position;  // screen pixels
};

struct GamepadState {
  Vec2 leftStick;  // -1..1, y up
  bool west = false;
  bool south = false;
};

// What an input device reports for one frame.
struct RawInput {
  bool mouseHeld = false;
  Vec2 mousePosition;
  std::vector<Touch> touches;
  bool backPressed = false;  // went down during this frame
  GamepadState gamepad;      // all gamepads merged
  bool quit = false;         // the window was closed, or a script asked to quit
  // The window was hidden or minimised, or the app went to the background, since the last poll
  // (it may be back already: a page that is hidden is not polled until it is shown again).
  bool hidden = false;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills `raw` for frame `frame` (0-based).
  virtual void poll(int frame, RawInput& raw) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the previous frame.
  virtual double deltaSeconds() const = 0;
  // Ends the frame: waits for the next one (real clocks) or advances by one (virtual clocks).
  virtual void waitNextFrame(int targetFps) = 0;
  // Whether the next frame may start now. A clock that waits in waitNextFrame is always due; one
  // that may not block (on a page) is due once its deadline has come, and is asked again later.
  virtual bool frameDue() { return true; }
};

}  // namespace rr
