#include "platform/scene/handler.h"

#include "platform/scene/context.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace rr {

HandlerBinding::HandlerBinding(Component& component, Invoke invoke, int arg, std::string name)
    : invoke_(std::move(invoke)), arg_(arg), name_(std::move(name)) {
  SceneObject& o = component.object();
  const auto& list = o.components();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &component) {
      world_ = &o.context().world();
      objectId_ = o.id();
      componentIndex_ = i;
      return;
    }
  invoke_ = nullptr;  // not attached to its object: there is nothing to call
}

bool HandlerBinding::operator()() const {
  if (!invoke_ || !world_) return false;
  SceneObject* o = world_->byId(objectId_);
  if (!o) return false;
  // Components are never taken off an object, so the index found at binding time still holds.
  invoke_(*o->components()[componentIndex_], arg_);
  return true;
}

}  // namespace rr
