// A bound button handler: a handler of a behaviour on some object, with its argument. It holds
// the object by id, so a click that comes after the object is gone does nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/component_handle.h"

namespace rr {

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

  // Calls the handler; does nothing once the object is gone.
  void operator()() const;
  explicit operator bool() const { return static_cast<bool>(invoke_); }
  const std::string& name() const { return name_; }

 private:
  ComponentHandle target_;
  Invoke invoke_;
  int arg_ = 0;
  std::string name_;
};

}  // namespace rr
