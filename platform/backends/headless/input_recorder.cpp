/*
 * Turns the input that a run polls into script lines that replay it. Each poll goes through to the
 * wrapped source first; a copy of its result is then brought to the start screen's pixels,
 * compared with last_, and only the differences are written. So last_ has to equal what the replay
 * would hold, or every later difference is wrong. writeStart comes before the first poll because
 * it fixes the screen size that positions are scaled to, and finish comes last.
 */
#include "platform/backends/headless/input_recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/headless/input_script.h"

namespace rr {

namespace {

// A name as the script writes it: as it is when it reads back as one word, else quoted.
std::string scriptName(const std::string& name) {
  // An empty name would vanish from the line, a space would split it, # would start a comment and
  // a quote would open a string. A backslash may stay bare, since the reader resolves escapes only
  // inside quotes.
  bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return c > 0x20 && c < 0x7f && c != '#' && c != '"';
  });
  return plain ? name : scriptString(name);
}

std::string xy(Vec2 p) { return scriptNumber(p.x) + " " + scriptNumber(p.y); }

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

InputRecorder::InputRecorder(std::unique_ptr<InputSource> inner, const Clock& clock,
                             const VideoDevice& screen, int frameRate,
                             std::unique_ptr<std::ostream> out)
    : inner_(std::move(inner)),
      clock_(clock),
      screen_(screen),
      out_(std::move(out)),
      step_(1.0 / frameRate),
      width_(screen.screenWidth()),
      height_(screen.screenHeight()) {}

void InputRecorder::writeStart(
    uint64_t seed, const std::string& scene, const std::string& ads,
    const std::map<std::string, SettingsStore::Value, std::less<>>& settings) {
  // The size is taken again here, and from now on width_ and height_ must not change: the "size"
  // line and all scaled positions rest on them.
  width_ = screen_.screenWidth();
  height_ = screen_.screenHeight();
  std::ostream& out = *out_;
  out << "0 seed " << seed << "\n";
  out << "0 size " << width_ << "x" << height_ << "\n";
  out << "0 scene " << scriptName(scene) << "\n";
  out << "0 ads " << scriptName(ads) << "\n";
  // Integers go out bare and strings always quoted, because the reader takes a bare 12 as an
  // integer and "12" as a string.
  for (const auto& [key, value] : settings) {
    out << "0 set " << scriptName(key) << " ";
    if (auto* n = std::get_if<int32_t>(&value))
      out << *n << "\n";
    else
      out << scriptString(std::get<std::string>(value)) << "\n";
  }
  out.flush();
}

void InputRecorder::poll(int frame, RawInput& raw) {
  inner_->poll(frame, raw);
  std::string lines;
  const std::string at = std::to_string(frame) + " ";
  const double step = clock_.deltaSeconds();
  // step_ begins at 1.0 / frameRate, so a clock that keeps exactly that step writes nothing. With
  // later steps of 0.02, 0.02 and 0.03, the first and the third frame get a line.
  if (step != step_) {
    lines += at + "step " + scriptNumber(step) + "\n";
    step_ = step;
  }
  // Only this copy is scaled and mended; the engine gets `raw` as the inner source filled it.
  RawInput now = onStartScreen(raw);
  write(frame, now, lines);
  now.backPressed = false;  // they last one frame, in the replay too
  now.quit = false;
  now.hidden = false;
  last_ = std::move(now);
  if (!lines.empty()) {
    *out_ << lines;
    out_->flush();
  }
}

RawInput InputRecorder::onStartScreen(const RawInput& raw) const {
  RawInput now = raw;
  const int w = screen_.screenWidth(), h = screen_.screenHeight();
  // A side of 0 would divide by zero, so positions then stay unscaled. With a start width of 540
  // and a width of 1080 now, sx is 0.5 and an x of 300 is written as 150.
  if (w > 0 && h > 0 && (w != width_ || h != height_)) {
    const float sx = static_cast<float>(width_) / static_cast<float>(w);
    const float sy = static_cast<float>(height_) / static_cast<float>(h);
    auto scale = [&](Vec2 p) { return Vec2{p.x * sx, p.y * sy}; };
    now.mousePosition = scale(now.mousePosition);
    for (Touch& t : now.touches) t.position = scale(t.position);
  }
  // A position that is no number cannot be replayed; it stays where it was.
  if (!finite(now.mousePosition)) now.mousePosition = last_.mousePosition;
  for (Touch& t : now.touches)
    if (!finite(t.position)) {
      // Touches are matched by id, as their places in the list may have shifted. One that was not
      // there in the last frame has no earlier position and takes a default Vec2.
      auto old = std::find_if(last_.touches.begin(), last_.touches.end(),
                              [&](const Touch& o) { return o.id == t.id; });
      t.position = old != last_.touches.end() ? old->position : Vec2{};
    }
  if (!finite(now.gamepad.leftStick)) now.gamepad.leftStick = last_.gamepad.leftStick;
  return now;
}

void InputRecorder::write(int frame, const RawInput& now, std::string& lines) const {
  const std::string at = std::to_string(frame) + " ";
  auto line = [&](const std::string& s) { lines += at + s + "\n"; };

  // A "down" line carries its position, so a press that also moved needs no "move" line.
  if (now.mouseHeld && !last_.mouseHeld)
    line("down " + xy(now.mousePosition));
  else if (!(now.mousePosition == last_.mousePosition))
    line("move " + xy(now.mousePosition));
  // This follows the move, so that a pointer which moved and was let go in one frame is released
  // at its new position.
  if (!now.mouseHeld && last_.mouseHeld) line("up");

  // Touches as the replay keeps them: lifted ones leave the list, moved ones stay in place, new
  // ones join at its end. When that order is not the one reported, all are lifted and set anew.
  std::vector<Touch> kept;
  std::string touchLines;
  for (const Touch& t : last_.touches) {
    bool stays = std::any_of(now.touches.begin(), now.touches.end(),
                             [&](const Touch& n) { return n.id == t.id; });
    if (stays)
      kept.push_back(t);
    else
      touchLines += at + "untouch " + std::to_string(t.id) + "\n";
  }
  // From touches 1, 2 to 2, 3 this gives "untouch 1" and "touch 3", and `kept` ends as 2, 3. Had
  // the source reported 3, 2, the order would differ and the lines below would lift 1 and 2, then
  // set 3 and 2.
  for (const Touch& t : now.touches) {
    auto old = std::find_if(kept.begin(), kept.end(), [&](const Touch& k) { return k.id == t.id; });
    const bool isNew = old == kept.end();
    if (isNew || !(old->position == t.position))
      touchLines += at + "touch " + std::to_string(t.id) + " " + xy(t.position) + "\n";
    // Only the ids in `kept` matter from here on, so a moved touch keeps its old position there.
    if (isNew) kept.push_back(t);
  }
  bool sameOrder = std::equal(kept.begin(), kept.end(), now.touches.begin(), now.touches.end(),
                              [](const Touch& a, const Touch& b) { return a.id == b.id; });
  if (!sameOrder) {
    touchLines.clear();
    for (const Touch& t : last_.touches) touchLines += at + "untouch " + std::to_string(t.id) + "\n";
    for (const Touch& t : now.touches)
      touchLines += at + "touch " + std::to_string(t.id) + " " + xy(t.position) + "\n";
  }
  lines += touchLines;

  const GamepadState& pad = now.gamepad;
  if (!(pad.leftStick == last_.gamepad.leftStick)) line("stick " + xy(pad.leftStick));
  if (pad.west != last_.gamepad.west) line(pad.west ? "press west" : "release west");
  if (pad.south != last_.gamepad.south) line(pad.south ? "press south" : "release south");
  if (now.backPressed) line("key back");
  if (now.quit) line("quit");
  if (now.hidden) line("hide");
}

bool InputRecorder::finish(int frame) {
  *out_ << frame << " end\n";
  out_->flush();
  // A stream's error state lasts until it is cleared, so this one check also covers the lines
  // written in earlier frames.
  return out_->good();
}

}  // namespace rr
