// Headless devices: a virtual clock that advances exactly one frame at a time, simulated audio
// channels that play for their clip's length in virtual time, and input from a script or a test.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backends/headless/input_script.h"
#include "platform/core/viewport.h"
#include "platform/devices.h"

namespace rr {

// Steps one frame period a frame, or from the frames that `steps` name on, their steps: a recorded
// run replays with the frame times that its real clock took.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(int frameRate, std::vector<ClockStep> steps = {});
  double deltaSeconds() const override { return seconds_; }
  void waitNextFrame(int) override;

 private:
  void takeSteps();

  double seconds_;
  std::vector<ClockStep> steps_;  // in frame order
  size_t nextStep_ = 0;
  int frame_ = 0;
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
  // From now on writes every play and stop as one JSON line (frame, channel, clip, volume, loop),
  // so that a tool can rebuild the run's mix offline. False when the file cannot be written.
  bool recordEventsTo(const std::filesystem::path& file);
  // Writes out the events still held and closes their file: false when any could not be written
  // (a full disk), so that the run can say so.
  bool finishEvents();

 private:
  void record(const char* event, int channel, int clip, bool loop, float volume);

  struct Channel {
    bool open = false;
    bool playing = false;
    bool loop = false;
    double left = 0;
  };
  std::vector<float> lengths_;
  std::vector<std::string> names_;  // file stems; empty for clips without a file
  std::vector<Channel> channels_;
  int64_t frame_ = 0;  // advance() calls so far: the frame whose requests come next
  std::ofstream events_;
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

// The input script's events as the game's input (see input_script.h for the script).
class ScriptedInput : public InputSource {
 public:
  // Throws ScriptError on a malformed line.
  static InputScript parse(const std::string& text, const std::string& fileName) {
    return parseInputScript(text, fileName);
  }

  // `fileName` names the script in the message of a line that cannot act.
  ScriptedInput(ScriptEvents events, UiLocator locator, std::string fileName = {});
  // Throws ScriptError for a click on an object that is not there.
  void poll(int frame, RawInput& raw) override;
  // Feeds a further source (e.g. the built-in player) after the script's own events.
  void setInner(std::unique_ptr<InputSource> inner) { inner_ = std::move(inner); }

 private:
  ScriptEvents events_;
  size_t next_ = 0;
  UiLocator locate_;
  std::string fileName_;
  RawInput state_;
  bool releaseNow_ = false;
  bool scriptHeldBefore_ = false;  // the script's own pointer was pressed in the last frame
  std::unique_ptr<InputSource> inner_;
};

}  // namespace rr
