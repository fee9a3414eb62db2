/*
 * Replays a script's events as raw input, one poll a frame. Each poll applies the events that are
 * due to a state kept between polls, copies that state out, then merges in the inner source if
 * there is one. The pointer, touches, stick and buttons last until an event changes them, while
 * back, quit and hide last one poll. Polls must come in rising frame order, over events sorted by
 * frame, since the cursor into them only moves forward.
 */
#include <algorithm>
#include <utility>

#include "platform/backends/headless/headless.h"

namespace rr {

ScriptedInput::ScriptedInput(ScriptEvents events, UiLocator locator, std::string fileName)
    : events_(std::move(events)), locate_(std::move(locator)), fileName_(std::move(fileName)) {}

void ScriptedInput::poll(int frame, RawInput& raw) {
  state_.backPressed = false;
  state_.quit = false;
  state_.hidden = false;
  // A click lets go at the start of the next poll, before that frame's events, so a new press
  // there still takes effect.
  if (releaseNow_) {
    state_.mouseHeld = false;
    releaseNow_ = false;
  }
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const ScriptEvents::Event e = events_[next_];
    switch (e.command) {
      case ScriptCommand::Down:
        state_.mouseHeld = true;
        state_.mousePosition = e.at;
        break;
      case ScriptCommand::Move:
        state_.mousePosition = e.at;
        break;
      case ScriptCommand::Up:
        state_.mouseHeld = false;
        break;
      case ScriptCommand::Touch: {
        auto it = std::find_if(state_.touches.begin(), state_.touches.end(),
                               [&](const Touch& t) { return t.id == e.id; });
        if (it == state_.touches.end())
          state_.touches.push_back({e.id, e.at});
        else
          it->position = e.at;
        break;
      }
      case ScriptCommand::Untouch:
        std::erase_if(state_.touches, [&](const Touch& t) { return t.id == e.id; });
        break;
      case ScriptCommand::Stick:
        state_.gamepad.leftStick = e.at;
        break;
      case ScriptCommand::Press:
      case ScriptCommand::Release:
        (e.id == 1 ? state_.gamepad.south : state_.gamepad.west) = e.command == ScriptCommand::Press;
        break;
      case ScriptCommand::Key:
        state_.backPressed = true;
        break;
      case ScriptCommand::Click: {
        const std::string name(e.name);
        // The object is looked up when the click is due, not when the script is read. With no
        // locator, a click throws as it does for a missing name.
        auto at = locate_ ? locate_(name) : std::nullopt;
        if (!at)
          throw ScriptError((fileName_.empty() ? "input script line " : fileName_ + ":") +
                            std::to_string(e.line) + ": no active UI object named \"" + name +
                            "\" on frame " + std::to_string(frame));
        state_.mouseHeld = true;
        state_.mousePosition = *at;
        releaseNow_ = true;
        break;
      }
      case ScriptCommand::Quit:
        state_.quit = true;
        break;
      case ScriptCommand::Hide:
        state_.hidden = true;
        break;
    }
  }
  raw = state_;
  const bool scriptHolds = raw.mouseHeld || !raw.touches.empty();
  const bool scriptHeld = std::exchange(scriptHeldBefore_, scriptHolds);
  if (inner_) {
    RawInput other;
    inner_->poll(frame, other);
    // The script's own pointer wins while it is pressed; otherwise the inner source steers,
    // except in the frames just before the script presses and just after it lets go, so that
    // the game sees the script's press and release (a click) even while the inner one holds.
    bool pressNext = false;
    // The loop above has used up every event due by now, so those of the next frame come first
    // here. A lone click on frame 10 keeps the inner pointer out on frames 9, 10 and 11; it steers
    // again on 12.
    for (size_t i = next_; i < events_.size() && events_[i].frame == frame + 1; ++i) {
      ScriptCommand c = events_[i].command;
      pressNext = pressNext || c == ScriptCommand::Down || c == ScriptCommand::Click ||
                  c == ScriptCommand::Touch;
    }
    if (!scriptHolds && !scriptHeld && !pressNext) {
      raw.mouseHeld = other.mouseHeld;
      raw.mousePosition = other.mousePosition;
      raw.touches = other.touches;
    }
    raw.backPressed = raw.backPressed || other.backPressed;
    raw.quit = raw.quit || other.quit;
    raw.hidden = raw.hidden || other.hidden;
    raw.gamepad.west = raw.gamepad.west || other.gamepad.west;
    raw.gamepad.south = raw.gamepad.south || other.gamepad.south;
    // A script stick at zero counts as unset, so the inner stick comes through.
    if (raw.gamepad.leftStick == Vec2{}) raw.gamepad.leftStick = other.gamepad.leftStick;
  }
}

}  // namespace rr
