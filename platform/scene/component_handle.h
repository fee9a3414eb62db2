// How a reference that may outlive its frame finds its object and component again: by the
// object's id and its slot in the world's table, so that a gone object reads as none instead of
// freed memory. References (ref.h) and button handlers (handler.h) both hold one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/scene/context.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace rr {

// An object, by id and slot.
class ObjectHandle {
 public:
  ObjectHandle() = default;
  explicit ObjectHandle(const SceneObject& object)
      : world_(&object.context().world()), id_(object.id()), slot_(object.slot_) {}

  // The object, or null once it is gone (or for none).
  SceneObject* get() const { return world_ ? world_->bySlot(slot_, id_) : nullptr; }
  // The id of the object it names (0 for none), whether or not the object is still there.
  uint64_t objectId() const { return id_; }

 private:
  World* world_ = nullptr;
  uint64_t id_ = 0;
  uint32_t slot_ = 0;
};

// A component, by its object and its place among the object's components.
class ComponentHandle {
 public:
  ComponentHandle() = default;
  // To a component attached to an object; one that its object does not list gives none.
  explicit ComponentHandle(const Component& component) {
    const SceneObject& o = component.object();
    const auto& list = o.components();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].get() == &component) {
        object_ = ObjectHandle(o);
        index_ = i;
        return;
      }
  }

  // The component, or null once its object is gone (or for none).
  Component* get() const {
    SceneObject* o = object_.get();
    // Components are never taken off an object, so the index found at the start still holds.
    return o ? o->components()[index_].get() : nullptr;
  }
  uint64_t objectId() const { return object_.objectId(); }

 private:
  ObjectHandle object_;
  size_t index_ = 0;
};

}  // namespace rr
