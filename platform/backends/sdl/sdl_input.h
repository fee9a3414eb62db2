// Input from SDL events: the mouse and touches as one pointer layer, Escape and the Android back
// key as the back key, SDL game controllers (plugged in and out while running) and the keyboard
// as a further gamepad (arrow keys or WASD as the stick, Z as the west button, X as the south
// one). While the window is minimised or the app is in the background, poll waits for it to come
// back, so the game stands still; on a page, which must not block, the page stops calling instead.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/backends/sdl/letterbox.h"
#include "platform/backends/sdl/sdl_subsystem.h"
#include "platform/devices.h"

namespace rr {

class Log;

class SdlInputSource : public InputSource {
 public:
  // What the input needs of its window.
  struct Host {
    std::function<Letterbox()> letterbox;     // the current mapping to screen pixels
    std::function<void()> toggleFullscreen;
    std::function<void()> resumed;            // ticking goes on after a pause
    // The poll starts waiting (true) for the window or the app to come back, and stops (false).
    std::function<void(bool waiting)> standstill;
    // False on a page, which must not block: a paused poll returns at once (the sound still
    // stands still until the window is back).
    bool waitWhilePaused = true;
  };

  // Sets the hints that must precede the SDL subsystems: touches do not make mouse events, and
  // game controllers report buttons by position (west, south), not by label.
  static void setHints();

  SdlInputSource(Host host, Log& log);
  ~SdlInputSource() override;

  void poll(int frame, RawInput& raw) override;

  int gamepadCount() const { return static_cast<int>(pads_.size()); }

 private:
  struct Finger {
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    int id = 0;
    Vec2 position;
    bool downThisPoll = false;
    bool upPending = false;  // lifted in the poll it went down in: shown for that one frame
  };

  void handle(const SDL_Event& e);
  void handleKey(const SDL_KeyboardEvent& key, bool down);
  void addController(int deviceIndex);
  void removeController(SDL_JoystickID instance);
  // The keyboard's stick for this poll. Going from one direction straight to another lets the
  // stick go for one poll first, since the game's stick action reads the stick as it is pushed.
  Vec2 keyboardStick();
  GamepadState gamepad(Vec2 keyboardStick) const;
  int freeTouchId() const;
  bool paused() const { return minimised_ || background_; }

  Host host_;
  Log& log_;
  SdlSubsystem events_;
  SdlSubsystem controllers_;

  bool mouseDown_ = false;
  bool mousePressedThisPoll_ = false;
  Vec2 mouse_;
  std::vector<Finger> fingers_;
  std::set<SDL_Scancode> keys_;
  Vec2 keyStick_;  // as last reported
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  bool back_ = false;
  bool quit_ = false;
  bool minimised_ = false;
  bool standing_ = false;  // a page's poll has told the sound to stand still
  bool background_ = false;
  bool pausedThisPoll_ = false;
  bool polled_ = false;  // once the first poll is done
};

}  // namespace rr
