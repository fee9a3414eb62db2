/*
 * Keeps a scene object's tree, its cached activity and its transforms consistent. Changes of flag
 * or parent follow one path: read the old activity, make the change, drop cached answers down the
 * tree, then compare and let the world run the hooks. World transforms are not cached but worked
 * out up the parent chain on each call.
 */
#include "platform/scene/object.h"

#include <algorithm>
#include <utility>

#include "platform/scene/context.h"
#include "platform/scene/world.h"

namespace rr {

Context& Component::context() const { return object_->context(); }

SceneObject::SceneObject(Context& context, uint64_t id, std::string name)
    : context_(&context), id_(id), name_(std::move(name)) {}

void SceneObject::setTag(std::string tag) {
  // The world gets the old tag as well, since tag_ already holds the new one by then.
  std::string before = std::exchange(tag_, std::move(tag));
  if (world_) world_->retag(*this, before);
}

bool SceneObject::workOutActivity() const {
  // A switched-off object settles as inactive without asking its parent, an answer that holds
  // whatever happens above it.
  activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy());
  activeKnown_ = true;
  return activeInHierarchy_;
}

void SceneObject::forgetActivity() const {
  activeKnown_ = false;
  for (const SceneObject* c : children_) c->activityChanged();
}

// The enable or disable hooks, when a change of flag or parent switched the object on or off.
void SceneObject::hierarchyActivityChanged(bool before) {
  bool after = activeInHierarchy();
  // Switching on under an inactive parent gives false before and after, so no hook runs.
  if (!live_ || dead_ || before == after) return;
  if (after)
    context_->world().runEnable(*this);
  else
    context_->world().runDisable(*this);
}

void SceneObject::setActive(bool active) {
  if (active == active_) return;
  // Must be read before the flag changes; it also makes the state known, without which
  // activityChanged() would skip the children.
  bool before = activeInHierarchy();
  active_ = active;
  activityChanged();
  hierarchyActivityChanged(before);
}

void SceneObject::setParent(SceneObject* parent) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  bool before = activeInHierarchy();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  activityChanged();
  // With a null parent the object becomes a root and keeps its scene.
  if (parent_) {
    parent_->children_.push_back(this);
    // An object lives in the scene of its parent.
    if (parent_->scene_ != scene_) {
      std::vector<SceneObject*> stack{this};
      while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = parent_->scene_;
        for (auto* c : o->children_) stack.push_back(c);
      }
    }
  }
  // A pending destroy goes with the parent: an object taken from a dying parent stays, one put
  // under a dying parent goes with it.
  if (!dead_) {
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      // Parents are popped before their children, so the parent's flag is already up to date here.
      o->destroyPending_ = o->destroyRequested_ || (o->parent_ && o->parent_->destroyPending_);
      for (auto* c : o->children_) stack.push_back(c);
    }
  }
  hierarchyActivityChanged(before);
}

Affine2 SceneObject::worldMatrix() const {
  Affine2 local = localMatrix();
  return parent_ ? parent_->worldMatrix() * local : local;
}

Vec3 SceneObject::worldPosition() const {
  Affine2 m = worldMatrix();
  float z = 0;
  // Depths simply add up, unscaled: z 1 under a parent at z 2 with scale 3 gives 3.
  for (const SceneObject* o = this; o; o = o->parent_) z += o->position_.z;
  return {m.tx, m.ty, z};
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component* c = component.get();
  components_.push_back(std::move(component));
  if (world_) world_->attached(*c);
  if (live_ && !dead_ && activeInHierarchy())
    if (asBehaviour(c)) context_->world().runEnable(*this);
}

}  // namespace rr
