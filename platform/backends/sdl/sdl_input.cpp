#include "platform/backends/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace rr {

namespace {

// Scancodes name key positions, so the two stay neighbours under other keyboard layouts.
constexpr SDL_Scancode kWestKey = SDL_SCANCODE_Z;
constexpr SDL_Scancode kSouthKey = SDL_SCANCODE_X;

// Sticks rest a little off centre, and SDL applies no dead zone.
constexpr float kStickDeadZone = 0.15f;

// The axis runs from -32768 to 32767, so full negative tilt would come out just below -1 without
// the clamp.
float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
  return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f, -1.0f, 1.0f);
}

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The left stick, y up, with a radial dead zone: its edge reads 0 and full tilt reads 1, also in
// the corners of a square gate.
Vec2 leftStick(SDL_GameController* pad) {
  // SDL's y axis grows downwards, hence the minus.
  Vec2 raw{axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -axis(pad, SDL_CONTROLLER_AXIS_LEFTY)};
  float len = length(raw);
  // Also keeps a length of 0 away from the division below.
  if (len <= kStickDeadZone) return {};
  // Rescales what lies beyond the dead zone: a length of 0.575 gives 0.425 / 0.85 = 0.5. A corner
  // at (1, 1) has length 1.41 and is cut to 1. Dividing by len afterwards keeps the direction.
  float tilt = std::min((len - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
  return raw * (tilt / len);
}

// Called for the argument of events_, so the hints are set before that subsystem starts.
Uint32 eventsAfterHints() {
  SdlInputSource::setHints();
  return SDL_INIT_EVENTS;
}

}  // namespace

// Touches and mouse do not imitate each other, so one press is not counted twice. Pad buttons go
// by position rather than by label, which gamepad() relies on for west and south. Android's back
// button arrives as a key, SDLK_AC_BACK.
void SdlInputSource::setHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

SdlInputSource::SdlInputSource(Host host, Log& log)
    : host_(std::move(host)),
      log_(log),
      events_(eventsAfterHints()),
      controllers_(SDL_INIT_GAMECONTROLLER) {
  if (!controllers_.ok())
    log_.write("Input: game controllers are not available (" + controllers_.error() + ")");
  // Controllers already plugged in arrive as "added" events on the first poll.
}

SdlInputSource::~SdlInputSource() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void SdlInputSource::poll(int, RawInput& raw) {
  // Presses and lifts that fell into the previous poll together are over now.
  mousePressedThisPoll_ = false;
  std::erase_if(fingers_, [](const Finger& f) { return f.upPending; });
  for (Finger& f : fingers_) f.downThisPoll = false;
  back_ = false;

  pausedThisPoll_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  if (paused() && !quit_ && host_.waitWhilePaused) {
    if (host_.standstill) host_.standstill(true);
    while (paused() && !quit_)
      if (SDL_WaitEventTimeout(&e, 250)) handle(e);
    if (host_.standstill) host_.standstill(false);
  } else if (!host_.waitWhilePaused && paused() != standing_) {
    standing_ = paused();
    if (host_.standstill) host_.standstill(standing_);
  }
  // Also when the pause began and ended within the events of one poll: a phone suspends the app
  // between the two, and they arrive together afterwards.
  if (pausedThisPoll_ && host_.resumed) host_.resumed();

  raw.mouseHeld = mouseDown_ || mousePressedThisPoll_;
  raw.mousePosition = mouse_;
  raw.touches.clear();
  for (const Finger& f : fingers_) raw.touches.push_back({f.id, f.position});
  raw.backPressed = back_;
  raw.gamepad = gamepad(keyboardStick());
  raw.quit = quit_;
  // SDL hides and shows a new window once as it makes it over for the renderer: the events of
  // that, waiting for the first poll, tell of no player leaving.
  raw.hidden = pausedThisPoll_ && polled_;
  polled_ = true;
}

void SdlInputSource::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          pausedThisPoll_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          keys_.clear();  // keys released elsewhere would otherwise stay held
          break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      background_ = true;
      pausedThisPoll_ = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND: background_ = false; break;

    // Mouse events that SDL makes from touches are dropped: the touches themselves count.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !host_.letterbox) break;
      // Window coordinates become screen coordinates here, so the stored position is the one the
      // letterbox gave at the time of the event.
      mouse_ = host_.letterbox().fromWindow(static_cast<float>(e.motion.x),
                                             static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (host_.letterbox)
        mouse_ = host_.letterbox().fromWindow(static_cast<float>(e.button.x),
                                               static_cast<float>(e.button.y));
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      if (mouseDown_) mousePressedThisPoll_ = true;
      break;

    case SDL_FINGERDOWN: {
      Vec2 p = host_.letterbox ? host_.letterbox().fromNormalized(e.tfinger.x, e.tfinger.y) : Vec2{};
      // SDL's finger ids can be large and are unique only within their device, so the game gets a
      // small id of our own.
      fingers_.push_back({e.tfinger.touchId, e.tfinger.fingerId, freeTouchId(), p, true, false});
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      for (auto it = fingers_.begin(); it != fingers_.end(); ++it) {
        // A finger waiting to be dropped is passed over: a new touch in the same poll may carry
        // the same SDL id, and its events must not go to the old one.
        if (it->device != e.tfinger.touchId || it->finger != e.tfinger.fingerId || it->upPending)
          continue;
        if (host_.letterbox) it->position = host_.letterbox().fromNormalized(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERUP) {
          // A quick tap stays in the list for this poll's report; a finger known from an earlier
          // poll has been reported and can go at once.
          if (it->downThisPoll)
            it->upPending = true;
          else
            fingers_.erase(it);
        }
        // Leaves the loop at once, since the erase above has made the iterator invalid.
        break;
      }
      break;

    case SDL_KEYDOWN: handleKey(e.key, true); break;
    case SDL_KEYUP: handleKey(e.key, false); break;

    case SDL_CONTROLLERDEVICEADDED: addController(e.cdevice.which); break;  // a device index
    case SDL_CONTROLLERDEVICEREMOVED: removeController(e.cdevice.which); break;  // an instance id
    default: break;
  }
}

void SdlInputSource::handleKey(const SDL_KeyboardEvent& key, bool down) {
  SDL_Scancode code = key.keysym.scancode;
  if (down)
    keys_.insert(code);
  else
    keys_.erase(code);
  // Held keys are tracked above in any case; the one-time actions below skip releases and
  // auto-repeat, so holding F11 toggles once.
  if (!down || key.repeat) return;
  // These keys go by their meaning in the current layout, unlike the position codes in keys_.
  SDL_Keycode sym = key.keysym.sym;
  if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) back_ = true;
  bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if ((sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT))) && host_.toggleFullscreen)
    host_.toggleFullscreen();
}

void SdlInputSource::addController(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    log_.write(std::string("Input: cannot open game controller: ") + SDL_GetError());
    return;
  }
  // The device index can change as pads come and go, so pads are kept by instance id, which is
  // also what the removal event carries.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (pads_.count(id)) {
    SDL_GameControllerClose(pad);  // already open; SDL counted the second open
    return;
  }
  pads_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  log_.write(std::string("Input: game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInputSource::removeController(SDL_JoystickID instance) {
  auto it = pads_.find(instance);
  // A pad that could not be opened is not in the map, and its removal is ignored.
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->second);
  pads_.erase(it);
  log_.write("Input: game controller disconnected");
}

Vec2 SdlInputSource::keyboardStick() {
  auto held = [&](SDL_Scancode a, SDL_Scancode b) { return keys_.count(a) || keys_.count(b); };
  // A digital stick whose diagonals have length 1 like a round stick's.
  Vec2 stick{static_cast<float>(held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)) -
                 static_cast<float>(held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A)),
             static_cast<float>(held(SDL_SCANCODE_UP, SDL_SCANCODE_W)) -
                 static_cast<float>(held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S))};
  // Right and up together give (1, 1), scaled by 1 / 1.41 to about (0.71, 0.71). Opposite keys
  // cancel to 0.
  if (float len = length(stick); len > 1.0f) stick = stick * (1.0f / len);
  Vec2 zero{};
  // A change from one direction straight to another passes through the centre for one poll. With
  // right held and up added, the polls read (1, 0), then (0, 0), then (0.71, 0.71). This works
  // because keyStick_ stores the centred value, so the next poll lets the new direction through.
  // It also means that this must be called once a poll.
  if (!(keyStick_ == zero) && !(stick == zero) && !(stick == keyStick_)) stick = zero;
  keyStick_ = stick;
  return stick;
}

GamepadState SdlInputSource::gamepad(Vec2 keyboardStick) const {
  GamepadState out;
  out.leftStick = keyboardStick;
  out.west = keys_.count(kWestKey) > 0;
  out.south = keys_.count(kSouthKey) > 0;
  // Pads merged: the stick pushed furthest wins, buttons of any pad count.
  for (const auto& [id, pad] : pads_) {
    Vec2 stick = leftStick(pad);
    // On a tie the earlier one stays, so the keyboard wins over a pad pushed equally far.
    if (length(stick) > length(out.leftStick)) out.leftStick = stick;
    out.west = out.west || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_X);
    out.south = out.south || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A);
  }
  return out;
}

// Gives the smallest id no listed finger has. A lifted finger still waiting to be dropped keeps
// its id: if it has 0, a new touch in the same poll gets 1. The search ends because the list is
// finite.
int SdlInputSource::freeTouchId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(fingers_.begin(), fingers_.end(),
                            [&](const Finger& f) { return f.id == id; });
    if (!used) return id;
  }
}

}  // namespace rr
