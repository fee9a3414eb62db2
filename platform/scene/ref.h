// References that may outlive the frame they were made in: a setting naming another object, a
// controller handed to a copy, a kept object's link into a scene. A reference holds the object's
// id and reads as none once that object is gone, so it never reaches freed memory.
//
//   Ref<MainGameScript> SCRIPT_MAIN_GAME;
//   if (MainGameScript* main = SCRIPT_MAIN_GAME.get()) main->addScore(5);
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/scene/component_handle.h"
#include "platform/scene/object.h"

namespace rr {

// How a reference gets from a component to a T and back. The default needs T's definition. A
// class that files hold references to without including its header declares a specialisation
// beside its forward declaration (with these three operations) and defines it beside the class,
// so that those files can keep, check and resolve a Ref<T> through it.
template <class T>
struct ComponentCast {
  static T* down(Component* c) { return static_cast<T*>(c); }
  static const Component* up(const T* t) { return t; }
  static bool is(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
};

// A component or behaviour of class T on some object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // To a component attached to an object; null gives none.
  Ref(T* component) {
    if (!component) return;
    const Component* base = ComponentCast<T>::up(component);
    handle_ = ComponentHandle(*base);
  }

  // The component, or null once its object is gone.
  T* get() const {
    Component* c = handle_.get();
    return c ? ComponentCast<T>::down(c) : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // The id of the object it names (0 for none), whether or not the object is still there.
  uint64_t objectId() const { return handle_.objectId(); }

 private:
  ComponentHandle handle_;
};

// An object.
template <>
class Ref<SceneObject> {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(SceneObject* object) {
    if (object) handle_ = ObjectHandle(*object);
  }
  SceneObject* get() const { return handle_.get(); }
  SceneObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  uint64_t objectId() const { return handle_.objectId(); }

 private:
  ObjectHandle handle_;
};

using ObjectRef = Ref<SceneObject>;

}  // namespace rr
