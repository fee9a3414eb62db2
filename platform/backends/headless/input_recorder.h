// Records the input of a run as an input script that replays the run. It stands between the
// engine and the input source it polls, and writes frame by frame the clock's step where it
// changes, then the events that take the input from the last frame's to this one's. Positions are
// written in pixels of the screen as it was at the start, so that a window resized during the run
// still replays on one screen.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "platform/devices.h"
#include "platform/store/settings_store.h"

namespace rr {

class InputRecorder : public InputSource {
 public:
  // `frameRate` gives the step of the replay's clock where the script names none.
  InputRecorder(std::unique_ptr<InputSource> inner, const Clock& clock, const VideoDevice& screen,
                int frameRate, std::unique_ptr<std::ostream> out);

  // The frame-0 lines, before the first frame: the seed, the screen, the first scene, the ad
  // network (`ads`, the game's --ads value) and every stored value.
  void writeStart(uint64_t seed, const std::string& scene, const std::string& ads,
                  const std::map<std::string, SettingsStore::Value, std::less<>>& settings);
  void poll(int frame, RawInput& raw) override;
  // The last line: the run stops before `frame`. False when any line could not be written.
  bool finish(int frame);

 private:
  RawInput onStartScreen(const RawInput& raw) const;
  void write(int frame, const RawInput& now, std::string& lines) const;

  std::unique_ptr<InputSource> inner_;
  const Clock& clock_;
  const VideoDevice& screen_;
  std::unique_ptr<std::ostream> out_;
  double step_;        // the step that the replay's clock takes now
  int width_ = 0;      // the screen at the start
  int height_ = 0;
  RawInput last_;      // as the replay's input holds it after the last frame
};

}  // namespace rr
