// The input script: one event a line, "FRAME COMMAND ARGS"; '#' starts a comment. Besides the
// input events, a script may say on frame 0 which run it belongs to (seed, screen size, first
// scene, stored values, ad network), give the clock's step from the frames where it differs from the frame
// period, and end the run on a frame. A recorded run is such a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/store/settings_store.h"

namespace rr {

// A line of the input script that is malformed or cannot act, or a script that is too large; the
// message is "FILE:LINE: why" or "FILE: why".
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A script larger than this is refused, whatever kind of file it comes from.
inline constexpr size_t kMaxScriptBytes = size_t{64} << 20;

enum class ScriptCommand : uint8_t {
  Down, Move, Up, Touch, Untouch, Stick, Press, Release, Key, Click, Quit, Hide
};

// The script's input events in frame order. Each is packed into a few bytes, with its numbers
// and names beside it, so that a long script takes little more memory than its text.
class ScriptEvents {
 public:
  struct Event {
    int frame = 0;
    ScriptCommand command = ScriptCommand::Up;
    Vec2 at;            // down, move, touch: the position; stick: the stick
    int id = 0;         // touch, untouch: the touch; press, release: 0 west, 1 south
    std::string_view name;  // click: the UI object
    int line = 0;       // click: its line, for the message when the object is not there
  };

  size_t size() const { return packed_.size(); }
  bool empty() const { return packed_.empty(); }
  Event operator[](size_t i) const;
  void add(const Event& event);
  // Events of one frame keep the order of their lines.
  void sortByFrame();

 private:
  struct Packed {
    int32_t frame;
    ScriptCommand command;
    uint8_t button;
    uint32_t at;  // the first of its values, or its click
  };
  struct Click {
    std::string name;
    int line;
  };
  // Deques grow without moving what they hold, so that reading a script never needs twice its
  // events at once.
  std::deque<Packed> packed_;
  std::deque<uint32_t> values_;  // float bits and touch ids
  std::vector<Click> clicks_;
};

// From this frame on the clock steps `seconds` a frame.
struct ClockStep {
  int frame = 0;
  double seconds = 0;
};

struct InputScript {
  // The run that the script replays, where it says (frame-0 lines).
  std::optional<uint64_t> seed;
  std::optional<std::pair<int, int>> size;  // the screen, width and height in pixels
  std::optional<std::string> scene;
  std::vector<std::pair<std::string, SettingsStore::Value>> settings;  // in the order given
  std::optional<std::string> ads;  // the run's ad network, as the game's --ads value
  std::vector<ClockStep> steps;  // in frame order
  std::optional<int> end;        // the run stops before this frame
  ScriptEvents events;

  // Whether the script gives the start of a run (a recording does).
  bool describesRun() const { return seed || size || scene || ads || !settings.empty(); }
};

// Reads a script with a size cap, line by line, never holding the whole text. Throws ScriptError
// on a malformed line, naming `fileName` and the line, and on a script over `maxBytes`.
InputScript readInputScript(std::istream& in, const std::string& fileName,
                            size_t maxBytes = kMaxScriptBytes);
InputScript parseInputScript(std::string_view text, const std::string& fileName);

// How the script writes numbers and strings so that they read back exactly: the shortest text of
// a number that gives the same number, a string in double quotes with \" \\ and \xHH escapes.
std::string scriptNumber(float value);
std::string scriptNumber(double value);
std::string scriptString(std::string_view text);

}  // namespace rr
