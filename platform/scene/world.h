// The live objects and scenes of a run: creation, template copies, deferred destroys, lookups,
// additive scene loads and asynchronous unloads, and the scene-loaded notification.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/object.h"

namespace rr {

class Context;
class Template;
class SceneLibrary;

class World;

class Scene {
 public:
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool unloading() const { return unloading_; }
  // The world the scene is loaded in (static scene-loaded handlers reach the scenes through it).
  World& world() const { return *world_; }

 private:
  friend class World;
  World* world_ = nullptr;
  std::string name_;
  int handle_ = 0;
  bool unloading_ = false;
};

enum class LoadMode { Single, Additive };

class World {
 public:
  using SceneLoadedHandler = std::function<void(Scene&, LoadMode)>;

  explicit World(Context& context);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects ----
  // A new empty object in the active scene (or in `scene`), live at once.
  SceneObject& createObject(std::string name, Scene* scene = nullptr);
  // A deep copy of a template at the origin with no rotation, in the active scene. Its behaviours
  // are created and enabled before this returns and start before their first frame tick.
  SceneObject& instantiate(const Template& tmpl);
  // Removed at the end of the frame, with its children; the rest of the frame still sees it.
  // Destroying twice, or destroying an object already gone, is harmless.
  void destroy(SceneObject* object);
  // The object and its children survive scene unloads.
  void keepAcrossScenes(SceneObject* object);

  // Active object with this name, or null.
  SceneObject* findByName(std::string_view name) const;
  // Active objects with this tag, in creation order. Tagged objects are kept in lists by tag, so
  // these cost the objects that carry the tag, not all objects.
  std::vector<SceneObject*> findWithTag(std::string_view tag) const;
  int countWithTag(std::string_view tag) const;
  // First behaviour or component of class T on an active object.
  template <class T>
  T* findObjectOfType() const {
    for (auto& o : objects_)
      if (!o->dead_ && o->activeInHierarchy())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // The object with this id, unless it is gone.
  SceneObject* byId(uint64_t id) const;
  // The same lookup through the object's slot, which references keep beside the id: an array read
  // instead of a hash lookup. A slot is reused only by an object of another id, so a gone object
  // still reads as none.
  SceneObject* bySlot(uint32_t slot, uint64_t id) const {
    return slot < slots_.size() && slots_[slot].id == id ? slots_[slot].object : nullptr;
  }
  // Every object, in creation order (including inactive ones; not yet the destroyed ones).
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  // Every box collider on those objects, in creation order: objects in the world's order,
  // colliders in component order. Kept as colliders are attached and their objects go, so
  // that physics need not walk every object and component each step.
  const std::vector<Component*>& colliders() const { return colliders_; }

  // ---- scenes ----
  void setSceneLibrary(SceneLibrary* library) { library_ = library; }
  // Queues an additive load; it is carried out at the end of the frame. A request for a scene
  // that is already waiting to load is dropped, so a switch ends with one copy of its target.
  // False when no scene of that name exists.
  bool loadSceneAdditive(const std::string& name);
  // Leaves the list of loaded scenes at once; its objects go at the end of the frame. A second
  // request for a scene already unloading is ignored.
  void unloadSceneAsync(Scene& scene);
  // Loaded scenes in load order; scenes being unloaded are no longer listed.
  std::vector<Scene*> loadedScenes() const;
  // The first scene loaded, until it unloads; then the next loaded one.
  Scene* activeScene() const;
  // Handlers are added and never withdrawn; each completed load runs all of them in order.
  void addSceneLoadedHandler(SceneLoadedHandler handler);

  // ---- the view ----
  // An offset, in field units, that the field (not the canvases) is drawn shifted by: a shake
  // that leaves every position, and so every contact, as it is.
  void setFieldDrawOffset(Vec2 offset) { fieldDrawOffset_ = offset; }
  Vec2 fieldDrawOffset() const { return fieldDrawOffset_; }

  // ---- the frame (called by the engine) ----
  void startAndTick();
  // Destroys, then scene loads with their notifications, then scene unloads.
  void endOfFrame();
  // Loads a scene at once (the first scene of a run, and tests).
  Scene& loadSceneNow(const std::string& name);

  // Used by the scene loader while it builds objects.
  SceneObject& newObject(std::string name, Scene* scene);
  void makeLive(const std::vector<SceneObject*>& built);
  void runEnable(SceneObject& o);
  void runDisable(SceneObject& o);
  // Moves the object from the list of its old tag to that of its new one (SceneObject::setTag).
  void retag(SceneObject& o, const std::string& before);
  // A component was attached to an object (SceneObject::attach).
  void attached(Component& component);

 private:
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // The objects of a non-empty tag in creation order, or null when none carries it.
  const std::vector<SceneObject*>* tagged(std::string_view tag) const;
  void untag(SceneObject& o, const std::string& tag);

  void destroyNow(SceneObject& o);
  void flushDestroys();

  Context& context_;
  SceneLibrary* library_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::unordered_map<uint64_t, SceneObject*> byId_;
  std::unordered_map<std::string, std::vector<SceneObject*>, StringHash, std::equal_to<>> tagged_;
  struct Slot {
    uint64_t id = 0;  // 0: free
    SceneObject* object = nullptr;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint64_t> destroyQueue_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded and unloading
  std::unique_ptr<Scene> keptScene_;
  std::vector<std::string> pendingLoads_;
  std::vector<SceneLoadedHandler> loadedHandlers_;
  // Box colliders and behaviours of every object, in creation order, kept as they are attached
  // and as their objects go.
  std::vector<Component*> colliders_;
  std::vector<Component*> behaviours_;
  std::vector<Behaviour*> ticking_;  // this frame's behaviours, kept to save the allocation
  uint64_t nextId_ = 1;
  int nextHandle_ = 1;
  Vec2 fieldDrawOffset_;
};

}  // namespace rr
