// A bound button handler: a handler of a behaviour on some object, with its argument. It holds
// the object by id, so a click that comes after the object is gone does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace rr {

class Component;
class World;

class HandlerBinding {
 public:
  using Invoke = std::function<void(Component&, int)>;

  HandlerBinding() = default;
  // The handler `invoke` on `component` (attached to an object) with `arg`; `name` is
  // "OBJECT.Handler", for messages and tools.
  HandlerBinding(Component& component, Invoke invoke, int arg, std::string name);

  // A handler without argument on a component of class C: HandlerBinding::to(roach,
  // &CockroachScript::OnButtonJoystickPressed).
  template <class C>
  static HandlerBinding to(C& component, void (C::*fn)(), std::string name = {}) {
    return HandlerBinding(
        component, [fn](Component& c, int) { (static_cast<C&>(c).*fn)(); }, 0, std::move(name));
  }

  // Calls the handler; does nothing once the object is gone. True when it was called.
  bool operator()() const;
  explicit operator bool() const { return static_cast<bool>(invoke_); }
  const std::string& name() const { return name_; }

 private:
  World* world_ = nullptr;
  uint64_t objectId_ = 0;
  size_t componentIndex_ = 0;
  Invoke invoke_;
  int arg_ = 0;
  std::string name_;
};

}  // namespace rr
