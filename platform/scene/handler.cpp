#include "platform/scene/handler.h"

namespace rr {

HandlerBinding::HandlerBinding(Component& component, Invoke invoke, int arg, std::string name)
    : target_(component), invoke_(std::move(invoke)), arg_(arg), name_(std::move(name)) {
  // Not attached to its object (the handle names none): there is nothing to call.
  if (!target_.objectId()) invoke_ = nullptr;
}

void HandlerBinding::operator()() const {
  if (!invoke_) return;
  if (Component* c = target_.get()) invoke_(*c, arg_);
}

}  // namespace rr
