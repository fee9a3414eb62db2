#include "platform/scene/world.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/scene/context.h"
#include "platform/scene/scene_library.h"

namespace rr {

namespace {
// Pre-order walk that tolerates hooks changing the tree: each object's children are read after its
// visit and copied onto the stack, so later hooks cannot invalidate the list being walked.
template <class F>
void walk(SceneObject& root, F&& visit) {
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    visit(*o);
    const auto& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
}

std::vector<Behaviour*> behavioursOf(const SceneObject& o) {
  std::vector<Behaviour*> out;
  for (auto& c : o.components())
    if (auto* b = asBehaviour(c.get())) out.push_back(b);
  return out;
}
}  // namespace

World::World(Context& context) : context_(context) {
  keptScene_ = std::make_unique<Scene>();
  keptScene_->name_ = "DontDestroyOnLoad";
  keptScene_->handle_ = -1;
  keptScene_->world_ = this;
}

World::~World() {
  // Objects go without hooks: the engine is shutting down and other parts may already be gone.
  objects_.clear();
}

SceneObject& World::newObject(std::string name, Scene* scene) {
  auto o = std::make_unique<SceneObject>(context_, nextId_++, std::move(name));
  o->world_ = this;
  o->scene_ = scene;
  SceneObject& ref = *o;
  byId_[ref.id_] = &ref;
  if (freeSlots_.empty()) {
    ref.slot_ = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    ref.slot_ = freeSlots_.back();
    freeSlots_.pop_back();
  }
  slots_[ref.slot_] = {ref.id_, &ref};
  objects_.push_back(std::move(o));
  return ref;
}

SceneObject& World::createObject(std::string name, Scene* scene) {
  SceneObject& o = newObject(std::move(name), scene ? scene : activeScene());
  o.live_ = true;
  return o;
}

void World::makeLive(const std::vector<SceneObject*>& built) {
  for (SceneObject* o : built) o->live_ = true;
  for (SceneObject* o : built)
    if (!o->dead_ && o->activeInHierarchy()) {
      for (Behaviour* b : behavioursOf(*o)) {
        if (o->dead_ || !o->activeInHierarchy()) break;
        if (!b->created_) {
          b->created_ = true;
          b->onCreated();
        }
        if (!b->enabledHookRan_ && o->activeInHierarchy()) {
          b->enabledHookRan_ = true;
          b->onEnabled();
        }
      }
    }
}

void World::runEnable(SceneObject& root) {
  walk(root, [](SceneObject& o) {
    if (o.dead_ || !o.live_ || !o.activeInHierarchy()) return;
    for (Behaviour* b : behavioursOf(o)) {
      if (!b->created_) {
        b->created_ = true;
        b->onCreated();
      }
      if (!b->enabledHookRan_ && o.activeInHierarchy()) {
        b->enabledHookRan_ = true;
        b->onEnabled();
      }
    }
  });
}

void World::runDisable(SceneObject& root) {
  walk(root, [](SceneObject& o) {
    if (o.dead_) return;
    for (Behaviour* b : behavioursOf(o))
      if (b->enabledHookRan_) {
        b->enabledHookRan_ = false;
        b->onDisabled();
      }
  });
}

SceneObject& World::instantiate(const Template& tmpl) {
  std::vector<SceneObject*> all;
  // The template's own recipe, not a copy of its whole tree: enemies and shots are spawned
  // in the middle of play.
  auto roots = library_->build({&tmpl.root(), 1}, activeScene(), false, all);
  SceneObject& root = *roots.front();
  root.position_ = {};
  root.rotation_ = 0;
  makeLive(all);
  return root;
}

void World::destroy(SceneObject* object) {
  if (!object || object->dead_ || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  walk(*object, [](SceneObject& o) { o.destroyPending_ = true; });
  destroyQueue_.push_back(object->id_);
}

void World::keepAcrossScenes(SceneObject* object) {
  if (!object) return;
  SceneObject* root = object;
  while (root->parent_) root = root->parent_;
  walk(*root, [this](SceneObject& o) { o.scene_ = keptScene_.get(); });
}

void World::destroyNow(SceneObject& root) {
  if (root.dead_) return;
  if (root.live_ && root.activeInHierarchy()) runDisable(root);
  walk(root, [](SceneObject& o) {
    if (o.dead_) return;
    for (Behaviour* b : behavioursOf(o))
      if (b->created_) b->onDestroyed();
  });
  if (root.parent_) {
    auto& siblings = root.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
    root.parent_ = nullptr;
    root.activityChanged();
  }
  walk(root, [this](SceneObject& o) {
    o.dead_ = true;
    o.destroyPending_ = true;
    untag(o, o.tag_);
    byId_.erase(o.id_);
    slots_[o.slot_] = {};
    freeSlots_.push_back(o.slot_);
  });
}

void World::flushDestroys() {
  bool any = false;
  // Destroy hooks may destroy further objects; they go in the same flush.
  while (!destroyQueue_.empty()) {
    auto queue = std::exchange(destroyQueue_, {});
    for (uint64_t id : queue)
      if (SceneObject* o = byId(id)) {
        destroyNow(*o);
        any = true;
      }
  }
  if (!any) return;
  auto gone = [](const Component* c) { return c->object().dead_; };
  std::erase_if(colliders_, gone);
  std::erase_if(behaviours_, gone);
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->dead_; });
}

SceneObject* World::byId(uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

SceneObject* World::findByName(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->dead_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

namespace {
bool byCreation(const SceneObject* a, const SceneObject* b) { return a->id() < b->id(); }
}  // namespace

const std::vector<SceneObject*>* World::tagged(std::string_view tag) const {
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? nullptr : &it->second;
}

void World::untag(SceneObject& o, const std::string& tag) {
  if (tag.empty()) return;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return;
  auto& list = it->second;
  auto at = std::lower_bound(list.begin(), list.end(), &o, byCreation);
  if (at != list.end() && *at == &o) list.erase(at);
}

void World::retag(SceneObject& o, const std::string& before) {
  if (o.dead_ || before == o.tag_) return;
  untag(o, before);
  if (o.tag_.empty()) return;
  auto it = tagged_.find(std::string_view(o.tag_));
  if (it == tagged_.end()) it = tagged_.emplace(o.tag_, std::vector<SceneObject*>{}).first;
  auto& list = it->second;
  // Objects are mostly tagged as they are made, after every object already in the list.
  list.insert(std::upper_bound(list.begin(), list.end(), &o, byCreation), &o);
}

void World::attached(Component& component) {
  std::vector<Component*>* list = nullptr;
  if (component.kind() == Component::Kind::BoxCollider) list = &colliders_;
  if (component.kind() == Component::Kind::Behaviour) list = &behaviours_;
  if (!list) return;
  // Components are only ever appended: one goes after every component of an object made no
  // later than its own, which is at the end unless an older object takes a new one.
  auto at = std::upper_bound(
      list->begin(), list->end(), &component.object(),
      [](const SceneObject* o, const Component* c) { return o->id() < c->object().id(); });
  list->insert(at, &component);
}

std::vector<SceneObject*> World::findWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  if (tag.empty()) {
    for (auto& o : objects_)
      if (!o->dead_ && o->tag_.empty() && o->activeInHierarchy()) out.push_back(o.get());
  } else if (const auto* list = tagged(tag)) {
    for (SceneObject* o : *list)
      if (!o->dead_ && o->activeInHierarchy()) out.push_back(o);
  }
  return out;
}

int World::countWithTag(std::string_view tag) const {
  int n = 0;
  if (tag.empty()) {
    for (auto& o : objects_)
      if (!o->dead_ && o->tag_.empty() && o->activeInHierarchy()) ++n;
  } else if (const auto* list = tagged(tag)) {
    for (SceneObject* o : *list)
      if (!o->dead_ && o->activeInHierarchy()) ++n;
  }
  return n;
}

// ---- scenes ----

namespace {
// The loaded scenes' pictures are decoded as a scene loads, and the rest let go as one unloads.
void holdPicturesOfScenes(SceneLibrary& library, const std::vector<Scene*>& loaded) {
  std::vector<std::string> names;
  for (Scene* s : loaded) names.push_back(s->name());
  library.holdPicturesOf(names);
}
}  // namespace

bool World::loadSceneAdditive(const std::string& name) {
  if (!library_ || !library_->hasScene(name)) {
    context_.log().write("No scene named \"" + name + "\"");
    return false;
  }
  if (std::find(pendingLoads_.begin(), pendingLoads_.end(), name) == pendingLoads_.end())
    pendingLoads_.push_back(name);
  return true;
}

Scene& World::loadSceneNow(const std::string& name) {
  const auto& recipes = library_->scene(name);
  auto scene = std::make_unique<Scene>();
  scene->name_ = name;
  scene->handle_ = nextHandle_++;
  scene->world_ = this;
  Scene& ref = *scene;
  scenes_.push_back(std::move(scene));
  holdPicturesOfScenes(*library_, loadedScenes());
  std::vector<SceneObject*> all;
  library_->build(recipes, &ref, true, all);
  makeLive(all);
  return ref;
}

void World::unloadSceneAsync(Scene& scene) {
  if (&scene == keptScene_.get()) return;
  scene.unloading_ = true;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (!s->unloading_) out.push_back(s.get());
  return out;
}

Scene* World::activeScene() const {
  for (auto& s : scenes_)
    if (!s->unloading_) return s.get();
  return nullptr;
}

void World::addSceneLoadedHandler(SceneLoadedHandler handler) {
  loadedHandlers_.push_back(std::move(handler));
}

void World::startAndTick() {
  std::vector<Behaviour*>& list = ticking_;
  list.clear();
  bool toStart = false;
  for (Component* c : behaviours_) {
    auto* b = static_cast<Behaviour*>(c);
    const SceneObject& o = b->object();
    if (o.live_ && !o.dead_ && b->created_ && o.activeInHierarchy()) {
      list.push_back(b);
      toStart |= !b->started_;
    }
  }
  // Most frames start nothing; a pass over a field of behaviours that no longer fits the cache
  // would only fetch each of them again.
  if (toStart)
    for (Behaviour* b : list)
      if (!b->started_ && b->object().activeInHierarchy()) {
        b->started_ = true;
        b->onStart();
      }
  for (Behaviour* b : list)
    if (b->started_ && b->object().activeInHierarchy()) b->onTick();
}

void World::endOfFrame() {
  flushDestroys();
  for (const std::string& name : std::exchange(pendingLoads_, {})) {
    Scene& s = loadSceneNow(name);
    // Handlers added by a handler run from the next load on.
    size_t n = loadedHandlers_.size();
    for (size_t i = 0; i < n; ++i) {
      // Run a copy: a handler that adds one may move the list, and with it the running handler.
      SceneLoadedHandler handler = loadedHandlers_[i];
      handler(s, LoadMode::Additive);
    }
  }
  // Destroy hooks may unload further scenes: those go in another round, never without their
  // objects.
  for (;;) {
    std::vector<Scene*> going;
    for (auto& s : scenes_)
      if (s->unloading_) going.push_back(s.get());
    if (going.empty()) break;
    for (Scene* s : going)
      for (auto& o : objects_)
        if (o->scene_ == s && !o->dead_ && !o->parent_) destroy(o.get());
    flushDestroys();
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) {
      return std::find(going.begin(), going.end(), s.get()) != going.end();
    });
    holdPicturesOfScenes(*library_, loadedScenes());
  }
}

}  // namespace rr
