// Scene objects, their components and the behaviour base that game code derives from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/math.h"

namespace rr {

class Context;
class SceneObject;
class Scene;
class ObjectHandle;
class BoxCollider;
class World;

// Anything attached to a scene object: picture displays, colliders, UI widgets, behaviours.
class Component {
 public:
  virtual ~Component() = default;
  SceneObject& object() const { return *object_; }
  // The engine's services, as behaviours see them.
  Context& context() const;

  // The kinds that the engine's per-frame loops look for, fixed at construction so that those
  // loops need no casts.
  enum class Kind : uint8_t { Other, Behaviour, BoxCollider };
  Kind kind() const { return kind_; }

 protected:
  explicit Component(Kind kind = Kind::Other) : kind_(kind) {}

 private:
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  Kind kind_;
};

// The base of every game behaviour. The engine calls the hooks; the game adds no virtuals of its own.
// Order: created and enabled when the object becomes live, start once before the first frame tick,
// a frame tick per frame while the object is active, trigger contacts between frames, disabled and
// destroyed when it goes.
class Behaviour : public Component {
 public:
  Behaviour() : Component(Kind::Behaviour) {}
  virtual void onCreated() {}
  virtual void onEnabled() {}
  virtual void onDisabled() {}
  virtual void onStart() {}
  virtual void onTick() {}
  virtual void onTriggerContact(BoxCollider& /*other*/) {}
  virtual void onDestroyed() {}

  bool started() const { return started_; }

 private:
  friend class World;
  bool created_ = false;
  bool started_ = false;
  bool enabledHookRan_ = false;
};

// The component as a behaviour, or null.
inline Behaviour* asBehaviour(Component* c) {
  return c->kind() == Component::Kind::Behaviour ? static_cast<Behaviour*>(c) : nullptr;
}

class alignas(64) SceneObject {
 public:
  SceneObject(Context& context, uint64_t id, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  uint64_t id() const { return id_; }
  Context& context() const { return *context_; }
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // Activation runs the enable and disable hooks of the behaviours below this object.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeKnown_ ? activeInHierarchy_ : workOutActivity(); }
  void setActive(bool active);

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  // Attaches keeping the local transform (the world position follows the new parent).
  void setParent(SceneObject* parent);

  Vec3 localPosition() const { return position_; }
  void setLocalPosition(Vec3 p) { position_ = p; }
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s) { scale_ = s; }
  float localRotation() const { return rotation_; }
  void setLocalRotation(float degrees) { rotation_ = degrees; }
  void rotate(float degrees) { rotation_ += degrees; }

  // Local-to-world map in the xy plane, and the world z.
  Affine2 worldMatrix() const;
  // Local-to-parent map: the world map is the parent's world map times this one.
  Affine2 localMatrix() const {
    return Affine2::trs({position_.x, position_.y}, rotation_, {scale_.x, scale_.y});
  }
  Vec3 worldPosition() const;

  // The first component that is a T. Scripts look theirs up every frame: a component of
  // exactly T, and one of a kind that cannot be a T, are told apart without a cast.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_) {
      Component* p = c.get();
      if constexpr (std::is_base_of_v<Behaviour, T>) {
        if (p->kind() != Component::Kind::Behaviour) continue;
      } else if constexpr (std::is_base_of_v<BoxCollider, T>) {
        if (p->kind() != Component::Kind::BoxCollider) continue;
      }
      if constexpr (std::is_base_of_v<Component, T>)
        if (typeid(*p) == typeid(T)) return static_cast<T*>(p);
      if (auto* t = dynamic_cast<T*>(p)) return t;
    }
    return nullptr;
  }
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  void attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // True from the destroy request on; the object itself goes at the end of the frame.
  bool destroyPending() const { return destroyPending_; }
  // Placed by a scene file (not a template copy or made by code): these are dumped.
  bool fromSceneFile() const { return fromSceneFile_; }
  void setFromSceneFile(bool v) { fromSceneFile_ = v; }

 private:
  friend class World;
  friend class ObjectHandle;  // keeps the slot beside the id
  void hierarchyActivityChanged(bool before);
  bool workOutActivity() const;
  // Forgets whether this object and everything below it is active in the hierarchy. A known state
  // is only ever kept below a known one, so an unknown object has nothing known below it.
  void activityChanged() const {
    if (activeKnown_) forgetActivity();
  }
  void forgetActivity() const;
  // What the frame reads of every object (the tick, physics, the tag lists) comes first, in one
  // cache line of its own: with a thousand objects the field no longer fits the first-level
  // cache, and a frame that took two or three lines an object waited on each of them.
  bool active_ = true;
  // activeInHierarchy, kept until this object or one above it is switched or reparented: physics,
  // the frame tick and the tag lookups ask it of every object each frame.
  mutable bool activeInHierarchy_ = false;
  mutable bool activeKnown_ = false;
  bool destroyPending_ = false;    // asked for this object or for one above it
  bool destroyRequested_ = false;  // asked for this object itself
  bool dead_ = false;
  bool live_ = false;
  bool fromSceneFile_ = false;  // hooks may run: false while a scene or copy is still being built
  SceneObject* parent_ = nullptr;
  Vec3 position_;
  Vec3 scale_{1, 1, 1};
  float rotation_ = 0.0f;
  Context* context_;
  World* world_ = nullptr;
  uint64_t id_;
  uint32_t slot_ = 0;  // in the world's table of live objects
  std::string name_;
  std::string tag_;
  Scene* scene_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rr
