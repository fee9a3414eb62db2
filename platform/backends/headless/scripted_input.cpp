#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/backends/headless/headless.h"

namespace rr {

namespace {

bool toFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool toInt(const std::string& s, int& out) {
  try {
    size_t used = 0;
    long v = std::stol(s, &used);
    if (used != s.size() || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::vector<ScriptedInput::Event> ScriptedInput::parse(const std::string& text,
                                                       const std::string& fileName) {
  struct Shape {
    const char* name;
    size_t args;
    int numbers;  // how many leading args are numbers (ids count)
  };
  static const Shape shapes[] = {{"down", 2, 2},  {"move", 2, 2},    {"up", 0, 0},
                                 {"touch", 3, 3}, {"untouch", 1, 1}, {"stick", 2, 2},
                                 {"press", 1, 0}, {"release", 1, 0}, {"key", 1, 0},
                                 {"click", 1, 0}, {"quit", 0, 0}};
  std::vector<Event> events;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    auto fail = [&](const std::string& why) {
      throw ScriptError(fileName + ":" + std::to_string(lineNo) + ": " + why);
    };
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    Event e;
    e.line = lineNo;
    if (!toInt(w[0], e.frame)) fail("the first word must be a frame number, not \"" + w[0] + "\"");
    if (w.size() < 2) fail("a command must follow the frame number");
    e.command = w[1];
    e.args.assign(w.begin() + 2, w.end());
    const Shape* shape = nullptr;
    for (auto& s : shapes)
      if (e.command == s.name) shape = &s;
    if (!shape) fail("unknown command \"" + e.command + "\"");
    if (e.args.size() != shape->args)
      fail("\"" + e.command + "\" takes " + std::to_string(shape->args) + " argument(s)");
    for (int i = 0; i < shape->numbers; ++i) {
      float f = 0;
      if (!toFloat(e.args[i], f)) fail("\"" + e.args[i] + "\" is not a number");
    }
    if (e.command == "stick")
      for (auto& a : e.args) {
        float f = 0;
        toFloat(a, f);
        if (f < -1 || f > 1) fail("stick values run from -1 to 1");
      }
    if ((e.command == "press" || e.command == "release") && e.args[0] != "west" &&
        e.args[0] != "south")
      fail("the buttons are west and south");
    if (e.command == "key" && e.args[0] != "back") fail("the only key is back");
    if (e.command == "touch" || e.command == "untouch") {
      int id;
      if (!toInt(e.args[0], id)) fail("a touch id is a whole number");
    }
    events.push_back(std::move(e));
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return events;
}

ScriptedInput::ScriptedInput(std::vector<Event> events, UiLocator locator, std::string fileName)
    : events_(std::move(events)), locate_(std::move(locator)), fileName_(std::move(fileName)) {}

void ScriptedInput::poll(int frame, RawInput& raw) {
  state_.backPressed = false;
  state_.quit = false;
  if (releaseNow_) {
    state_.mouseHeld = false;
    releaseNow_ = false;
  }
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const Event& e = events_[next_];
    auto num = [&](size_t i) { return std::stof(e.args[i]); };
    if (e.command == "down") {
      state_.mouseHeld = true;
      state_.mousePosition = {num(0), num(1)};
    } else if (e.command == "move") {
      state_.mousePosition = {num(0), num(1)};
    } else if (e.command == "up") {
      state_.mouseHeld = false;
    } else if (e.command == "touch") {
      int id = std::stoi(e.args[0]);
      auto it = std::find_if(state_.touches.begin(), state_.touches.end(),
                             [id](const Touch& t) { return t.id == id; });
      if (it == state_.touches.end())
        state_.touches.push_back({id, {num(1), num(2)}});
      else
        it->position = {num(1), num(2)};
    } else if (e.command == "untouch") {
      int id = std::stoi(e.args[0]);
      std::erase_if(state_.touches, [id](const Touch& t) { return t.id == id; });
    } else if (e.command == "stick") {
      state_.gamepad.leftStick = {num(0), num(1)};
    } else if (e.command == "press" || e.command == "release") {
      bool down = e.command == "press";
      (e.args[0] == "west" ? state_.gamepad.west : state_.gamepad.south) = down;
    } else if (e.command == "key") {
      state_.backPressed = true;
    } else if (e.command == "click") {
      auto at = locate_ ? locate_(e.args[0]) : std::nullopt;
      if (!at)
        throw ScriptError(
            (fileName_.empty() ? "input script line " : fileName_ + ":") + std::to_string(e.line) +
            ": no active UI object named \"" + e.args[0] + "\" on frame " + std::to_string(frame));
      state_.mouseHeld = true;
      state_.mousePosition = *at;
      releaseNow_ = true;
    } else if (e.command == "quit") {
      state_.quit = true;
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
    for (size_t i = next_; i < events_.size() && events_[i].frame == frame + 1; ++i)
      pressNext = pressNext || events_[i].command == "down" || events_[i].command == "click" ||
                  events_[i].command == "touch";
    if (!scriptHolds && !scriptHeld && !pressNext) {
      raw.mouseHeld = other.mouseHeld;
      raw.mousePosition = other.mousePosition;
      raw.touches = other.touches;
    }
    raw.backPressed = raw.backPressed || other.backPressed;
    raw.quit = raw.quit || other.quit;
    raw.gamepad.west = raw.gamepad.west || other.gamepad.west;
    raw.gamepad.south = raw.gamepad.south || other.gamepad.south;
    if (raw.gamepad.leftStick == Vec2{}) raw.gamepad.leftStick = other.gamepad.leftStick;
  }
}

}  // namespace rr
