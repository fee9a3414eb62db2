// The input-action layer: assets of action maps parsed from JSON, button-type actions bound to
// gamepad control paths, performed and canceled notifications.
//
// A button-type action performs when its control's actuation reaches the press threshold (0.5) and
// cancels when it falls below the release threshold (0.375). A stick's actuation is the length of
// its vector; the value read at the crossing is kept until the next crossing. Between the two
// thresholds nothing changes, so a control hovering around one of them does not chatter.
//
// Known control paths: "<Gamepad>/leftStick" (a vector), "<Gamepad>/buttonWest" and
// "<Gamepad>/buttonSouth" (0 or 1). An action bound to several controls follows the one pushed
// furthest.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"

namespace rr {

class InputSystem;
class InputActionMap;

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr float kPressThreshold = 0.5f;
inline constexpr float kReleaseThreshold = 0.375f;

// A gamepad control that a binding path names.
enum class GamepadControl { LeftStick, ButtonWest, ButtonSouth };

class InputAction {
 public:
  struct CallbackContext {
    const InputAction& action;
    Vec2 readVec2() const { return action.readVec2(); }
    float readFloat() const { return action.readFloat(); }
  };
  using Callback = std::function<void(const CallbackContext&)>;

  const std::string& name() const { return name_; }
  const std::string& type() const { return type_; }
  const std::string& id() const { return id_; }
  // The control paths, as the asset gives them.
  const std::vector<std::string>& bindings() const { return bindings_; }
  // Handlers are called in the order they were added.
  void addPerformed(Callback cb) { performed_.push_back(std::move(cb)); }
  void addCanceled(Callback cb) { canceled_.push_back(std::move(cb)); }
  bool inProgress() const { return pressed_; }
  // The value kept from the last press crossing; (0, 0) when not in progress. A button reads
  // as (1, 0).
  Vec2 readVec2() const { return value_; }
  // The actuation kept from the last press crossing; 0 when not in progress.
  float readFloat() const { return actuation_; }

 private:
  friend class InputActionMap;
  friend class InputActionAsset;
  void update(const GamepadState& pad);
  void cancel();
  void notify(const std::vector<Callback>& handlers) const;
  Vec2 controlValue(const GamepadState& pad, float& actuation) const;

  std::string name_, type_, id_;
  std::vector<std::string> bindings_;
  std::vector<GamepadControl> controls_;  // parallel to bindings_
  std::vector<Callback> performed_, canceled_;
  // Expires with the action, so that a handler destroying its map stops the delivery.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool pressed_ = false;
  Vec2 value_;
  float actuation_ = 0.0f;
};

class InputActionMap {
 public:
  InputActionMap() = default;
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;
  ~InputActionMap();

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  // Throws InputError when no action has this name.
  InputAction& findAction(std::string_view name);
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  // While enabled the map is evaluated at every input step. A control already past the press
  // threshold when the map is enabled performs at the next input step.
  void enable();
  // Ends every action in progress with its canceled notification.
  void disable();
  bool enabled() const { return enabled_; }
  // Evaluates the bound controls (called by the input system for enabled maps).
  void update(const GamepadState& pad);

 private:
  friend class InputActionAsset;
  std::string name_, id_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  bool enabled_ = false;
  InputSystem* system_ = nullptr;
};

class InputActionAsset {
 public:
  // Parses the JSON form; throws InputError on malformed text, a missing or mistyped member, an
  // unknown control path, a binding to an action the map lacks, or a feature this layer does not
  // have (composite bindings, interactions, processors, action types other than "Button").
  // The maps are created disabled; `system` must outlive them.
  static std::unique_ptr<InputActionAsset> fromJson(std::string_view json, InputSystem& system);
  const std::string& name() const { return name_; }
  // Throws InputError when no map has this name.
  InputActionMap& findActionMap(std::string_view name);
  const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }

 private:
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
};

// Keeps the enabled maps and feeds them the gamepad once per frame, in the order they were
// enabled. Handlers may enable, disable or destroy maps while notifications are delivered.
class InputSystem {
 public:
  void update(const GamepadState& pad);
  void add(InputActionMap* map);
  void remove(InputActionMap* map);
  bool contains(const InputActionMap* map) const;
  // The gamepad of the last update.
  const GamepadState& lastGamepad() const { return last_; }

 private:
  std::vector<InputActionMap*> enabled_;
  GamepadState last_;
};

}  // namespace rr
