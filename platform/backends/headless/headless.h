// Headless devices: a virtual clock that advances exactly one frame at a time, simulated audio
// channels that play for their clip's length in virtual time, and input from a script or a test.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/viewport.h"
#include "platform/devices.h"

namespace rr {

class VirtualClock : public Clock {
 public:
  double deltaSeconds() const override { return 1.0 / 40.0; }
  void waitNextFrame(int) override {}
};

// A screen that is never drawn: runs that only need the game's logic. Of an output of any shape
// the game's screen is the 9:16 part that a window of that size would show.
class NullVideo : public VideoDevice {
 public:
  NullVideo(int width, int height) : screen_(portraitViewport(width, height)) {}
  int screenWidth() const override { return screen_.w; }
  int screenHeight() const override { return screen_.h; }
  bool wantsFrame() const override { return false; }
  void render(const DrawList&) override {}
  std::optional<DecodedImage> readPixels() override { return std::nullopt; }
  void present() override {}
  void requestFrame() override {}

 private:
  RectI screen_;
};

class SimulatedAudio : public AudioDevice {
 public:
  std::optional<ClipInfo> loadClip(const std::filesystem::path& file) override;
  int openChannel() override;
  void closeChannel(int channel) override;
  void play(int channel, int clipHandle, bool loop, float volume) override;
  void stop(int channel) override;
  bool isPlaying(int channel) const override;
  void advance(double seconds) override;
  // Registers a clip of a given length without a file (tests).
  int addClip(float lengthSeconds);

 private:
  struct Channel {
    bool open = false;
    bool playing = false;
    bool loop = false;
    double left = 0;
  };
  std::vector<float> lengths_;
  std::vector<Channel> channels_;
};

// Input that a test sets directly: `next` is what the following frames see.
class ProgrammableInput : public InputSource {
 public:
  RawInput next;
  // Called at the start of every poll, with the frame number, before `next` is copied.
  std::function<void(int frame, RawInput& next)> beforePoll;
  void poll(int frame, RawInput& raw) override;
};

// Reads the screen position of a named UI object's rectangle centre (for "click NAME").
using UiLocator = std::function<std::optional<Vec2>(const std::string& name)>;

// The input script: one event a line, "FRAME COMMAND ARGS", '#' starts a comment.
class ScriptedInput : public InputSource {
 public:
  struct Event {
    int frame = 0;
    int line = 0;
    std::string command;
    std::vector<std::string> args;
  };
  // Throws std::runtime_error("FILE:LINE: message") on a malformed line.
  static std::vector<Event> parse(const std::string& text, const std::string& fileName);

  // `fileName` names the script in the message of a line that cannot act.
  ScriptedInput(std::vector<Event> events, UiLocator locator, std::string fileName = {});
  void poll(int frame, RawInput& raw) override;
  // Feeds a further source (e.g. the built-in player) after the script's own events.
  void setInner(std::unique_ptr<InputSource> inner) { inner_ = std::move(inner); }

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
  UiLocator locate_;
  std::string fileName_;
  RawInput state_;
  std::vector<std::string> pendingClickRelease_;
  bool releaseNow_ = false;
  bool scriptHeldBefore_ = false;  // the script's own pointer was pressed in the last frame
  std::unique_ptr<InputSource> inner_;
};

}  // namespace rr
