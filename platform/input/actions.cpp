/*
 * Builds action maps from JSON and turns gamepad states into performed and canceled calls.
 * fromJson gives each map a pointer to the input system; enabling a map puts it on that system's
 * list, and every system update passes the gamepad down through the listed maps to their actions,
 * which keep the press state. Handlers run in the middle of this walk and may change or destroy
 * what is being walked, so each level works on a copy or checks that its object still exists
 * before going on.
 */
#include "platform/input/actions.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace rr {

namespace {

using nlohmann::json;

// Where in the asset a member is read, for messages ("map \"GamePlay\", binding 2").
std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// The reference points into obj, so it is good only while the parsed document lives. Callers run
// requireObject first: find on a value that is no object gives end(), which would be reported as a
// missing key.
const json& member(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) throw InputError(where + ": missing \"" + key + "\"");
  return *it;
}

std::string stringMember(const json& obj, const char* key, const std::string& where) {
  const json& v = member(obj, key, where);
  if (!v.is_string()) throw InputError(where + ": \"" + key + "\" must be a string");
  return v.get<std::string>();
}

// Optional text member; absent reads as "".
std::string optionalString(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  // A null member counts as absent; any other value that is not text is refused.
  if (it == obj.end() || it->is_null()) return {};
  if (!it->is_string()) throw InputError(where + ": \"" + key + "\" must be a string");
  return it->get<std::string>();
}

bool optionalBool(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw InputError(where + ": \"" + key + "\" must be true or false");
  return it->get<bool>();
}

const json& arrayMember(const json& obj, const char* key, const std::string& where) {
  const json& v = member(obj, key, where);
  if (!v.is_array()) throw InputError(where + ": \"" + key + "\" must be a list");
  return v;
}

void requireObject(const json& v, const std::string& where) {
  if (!v.is_object()) throw InputError(where + " must be an object");
}

// Interactions and processors change how a control drives an action; this layer has none, so an
// asset that asks for them is refused rather than run differently from what it says.
void refuseModifiers(const json& obj, const std::string& where) {
  // An empty, null or absent value passes, as it asks for nothing.
  for (const char* key : {"interactions", "processors"})
    if (!optionalString(obj, key, where).empty())
      throw InputError(where + ": \"" + key + "\" are not supported");
}

// The match is exact, case included. A new control needs its path here, an enum value and a case
// in InputAction::controlValue.
GamepadControl controlForPath(const std::string& path, const std::string& where) {
  if (path == "<Gamepad>/leftStick") return GamepadControl::LeftStick;
  if (path == "<Gamepad>/buttonWest") return GamepadControl::ButtonWest;
  if (path == "<Gamepad>/buttonSouth") return GamepadControl::ButtonSouth;
  throw InputError(where + ": unknown control path " + inQuotes(path));
}

}  // namespace

// ---- InputAction ----

Vec2 InputAction::controlValue(const GamepadState& pad, float& actuation) const {
  actuation = 0.0f;
  Vec2 best;
  for (GamepadControl c : controls_) {
    Vec2 v;
    float a = 0.0f;
    switch (c) {
      case GamepadControl::LeftStick:
        v = pad.leftStick;
        a = std::sqrt(v.x * v.x + v.y * v.y);
        break;
      case GamepadControl::ButtonWest:
        a = pad.west ? 1.0f : 0.0f;
        v = {a, 0.0f};
        break;
      case GamepadControl::ButtonSouth:
        a = pad.south ? 1.0f : 0.0f;
        v = {a, 0.0f};
        break;
    }
    // A device reporting garbage must not press anything.
    if (!std::isfinite(a)) continue;
    // Strictly greater, so on a tie the control bound first wins: a stick at (1, 0) and a held
    // buttonWest both give 1.
    if (a > actuation) {
      actuation = a;
      best = v;
    }
  }
  return best;
}

void InputAction::notify(const std::vector<Callback>& handlers) const {
  // A copy: a handler may add handlers to this action.
  std::vector<Callback> copy = handlers;
  // After a callback this action may be gone, so the loop goes on with locals only and checks the
  // flag before ctx, which refers to the action, is used again.
  std::weak_ptr<bool> alive = alive_;
  CallbackContext ctx{*this};
  for (auto& cb : copy) {
    if (alive.expired()) return;  // a handler destroyed the map
    // Calling an empty std::function would throw.
    if (cb) cb(ctx);
  }
}

void InputAction::update(const GamepadState& pad) {
  float actuation = 0.0f;
  Vec2 v = controlValue(pad, actuation);
  if (!pressed_ && actuation >= kPressThreshold) {
    pressed_ = true;
    value_ = v;
    actuation_ = actuation;
    notify(performed_);
  } else if (pressed_ && actuation < kReleaseThreshold) {
    cancel();
  }
}

// The state is cleared first, so canceled handlers read zero, and a handler that disables the map
// does not get a second notification for this action.
void InputAction::cancel() {
  if (!pressed_) return;
  pressed_ = false;
  value_ = {};
  actuation_ = 0.0f;
  notify(canceled_);
}

// ---- InputActionMap ----

InputActionMap::~InputActionMap() {
  // Takes the pointer off the system's list, but sends no canceled notifications; call disable
  // first if those are needed.
  if (system_) system_->remove(this);
}

InputAction& InputActionMap::findAction(std::string_view name) {
  for (auto& a : actions_)
    if (a->name() == name) return *a;
  throw InputError("no action " + inQuotes(std::string(name)) + " in map " + inQuotes(name_));
}

void InputActionMap::enable() {
  if (enabled_) return;
  enabled_ = true;
  if (system_) system_->add(this);
}

void InputActionMap::disable() {
  if (!enabled_) return;
  // Cleared before the handlers run, so a nested disable returns at once and a running update of
  // this map stops.
  enabled_ = false;
  if (system_) system_->remove(this);
  for (size_t i = 0; i < actions_.size(); ++i) {
    // Taken before the call, because actions_ itself may be gone after it.
    std::weak_ptr<bool> alive = actions_[i]->alive_;
    actions_[i]->cancel();
    if (alive.expired()) return;  // a handler destroyed the map
  }
}

void InputActionMap::update(const GamepadState& pad) {
  for (size_t i = 0; i < actions_.size(); ++i) {
    // A handler may have disabled this map; the remaining actions then stay idle.
    if (!enabled_) return;
    std::weak_ptr<bool> alive = actions_[i]->alive_;
    actions_[i]->update(pad);
    if (alive.expired()) return;  // a handler destroyed the map
  }
}

// ---- InputActionAsset ----

std::unique_ptr<InputActionAsset> InputActionAsset::fromJson(std::string_view text,
                                                             InputSystem& system) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    throw InputError(std::string("input-action asset is not valid JSON: ") + e.what());
  }
  requireObject(root, "input-action asset");

  auto asset = std::make_unique<InputActionAsset>();
  asset->name_ = optionalString(root, "name", "input-action asset");
  const std::string assetWhere = "input-action asset " + inQuotes(asset->name_);
  // Checked for its type only; the schemes are not read. Unlike the optional text members, a null
  // is refused here.
  if (auto it = root.find("controlSchemes"); it != root.end() && !it->is_array())
    throw InputError(assetWhere + ": \"controlSchemes\" must be a list");

  const json& maps = arrayMember(root, "maps", assetWhere);
  for (size_t mi = 0; mi < maps.size(); ++mi) {
    const json& jm = maps[mi];
    // Messages name the map by index until its name has been read, then by name.
    std::string where = assetWhere + ", map " + std::to_string(mi);
    requireObject(jm, where);
    auto map = std::make_unique<InputActionMap>();
    map->name_ = stringMember(jm, "name", where);
    where = assetWhere + ", map " + inQuotes(map->name_);
    map->id_ = optionalString(jm, "id", where);
    map->system_ = &system;
    for (auto& other : asset->maps_)
      if (other->name_ == map->name_) throw InputError(where + ": a second map of this name");

    const json& actions = arrayMember(jm, "actions", where);
    for (size_t ai = 0; ai < actions.size(); ++ai) {
      const json& ja = actions[ai];
      std::string aw = where + ", action " + std::to_string(ai);
      requireObject(ja, aw);
      auto action = std::make_unique<InputAction>();
      action->name_ = stringMember(ja, "name", aw);
      aw = where + ", action " + inQuotes(action->name_);
      action->type_ = stringMember(ja, "type", aw);
      action->id_ = optionalString(ja, "id", aw);
      optionalString(ja, "expectedControlType", aw);  // informative only, but must be text
      refuseModifiers(ja, aw);
      if (action->type_ != "Button")
        throw InputError(aw + ": action type " + inQuotes(action->type_) + " is not supported");
      for (auto& other : map->actions_)
        if (other->name_ == action->name_) throw InputError(aw + ": a second action of this name");
      map->actions_.push_back(std::move(action));
    }

    // Read after the actions, since each binding looks up its action by name. Several bindings may
    // name the same action.
    const json& bindings = arrayMember(jm, "bindings", where);
    for (size_t bi = 0; bi < bindings.size(); ++bi) {
      const json& jb = bindings[bi];
      std::string bw = where + ", binding " + std::to_string(bi);
      requireObject(jb, bw);
      optionalString(jb, "name", bw);
      optionalString(jb, "id", bw);
      optionalString(jb, "groups", bw);
      refuseModifiers(jb, bw);
      if (optionalBool(jb, "isComposite", bw) || optionalBool(jb, "isPartOfComposite", bw))
        throw InputError(bw + ": composite bindings are not supported");
      std::string path = stringMember(jb, "path", bw);
      GamepadControl control = controlForPath(path, bw);
      std::string actionName = stringMember(jb, "action", bw);
      InputAction* target = nullptr;
      for (auto& a : map->actions_)
        if (a->name_ == actionName) target = a.get();
      if (!target) throw InputError(bw + ": no action " + inQuotes(actionName) + " in this map");
      // Both lists grow together, which keeps them parallel.
      target->bindings_.push_back(path);
      target->controls_.push_back(control);
    }
    // Moving the pointer leaves the map at its address, so references to it and the system's list
    // stay valid as maps_ grows.
    asset->maps_.push_back(std::move(map));
  }
  return asset;
}

InputActionMap& InputActionAsset::findActionMap(std::string_view name) {
  for (auto& m : maps_)
    if (m->name() == name) return *m;
  throw InputError("no action map " + inQuotes(std::string(name)) + " in input-action asset " +
                   inQuotes(name_));
}

// ---- InputSystem ----

void InputSystem::add(InputActionMap* map) {
  // A map listed twice would be updated twice per frame. A map that is disabled and enabled again
  // goes to the end of the order.
  if (!contains(map)) enabled_.push_back(map);
}

void InputSystem::remove(InputActionMap* map) {
  enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), map), enabled_.end());
}

// Compares addresses only, so a snapshot pointer to a destroyed map can be looked up without
// reading the map.
bool InputSystem::contains(const InputActionMap* map) const {
  return std::find(enabled_.begin(), enabled_.end(), map) != enabled_.end();
}

void InputSystem::update(const GamepadState& pad) {
  // Stored first, so handlers that ask for lastGamepad get the state they are being notified
  // about.
  last_ = pad;
  // Handlers may enable, disable or destroy maps: walk a snapshot and skip maps that left.
  std::vector<InputActionMap*> snapshot = enabled_;
  for (InputActionMap* map : snapshot)
    if (contains(map)) map->update(pad);
}

}  // namespace rr
