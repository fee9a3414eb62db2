#include "platform/scene/handler.h"

namespace rr {

HandlerBinding::HandlerBinding(Component& component, Invoke invoke, int arg, std::string name)
    : target_(component), invoke_(std::move(invoke)), arg_(arg), name_(std::move(name)) {
  // Not attached to its object (the handle names none): there is nothing to call.
  if (!target_.objectId()) invoke_ = nullptr;
}

bool HandlerBinding::operator()() const {
  if (!invoke_) return false;
  Component* c = target_.get();
  if (!c) return false;
  invoke_(*c, arg_);
  return true;
}

}  // namespace rr
