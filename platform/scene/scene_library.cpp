/*
 * Turns scene and template JSON into recipes once, keeps them by name, and builds objects from
 * them on request. Compiling takes two passes over one CompileContext: the first records each
 * object's name and component types, the second checks the values and turns settings into setters,
 * so a setting may refer to an object further down the file. The context's object and field are
 * kept up to date along the way, because a fault is reported from them. A scene over a base is
 * merged as JSON before these passes. Building likewise makes the whole tree before it runs a
 * setter.
 */
#include "platform/scene/scene_library.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/resource_name.h"
#include "platform/scene/scene_file_reader.h"
#include "platform/scene/scene_overrides.h"
#include "platform/scene/world.h"

namespace rr {

namespace {

// Base scenes sit in a folder of their own under scenes/: their names are never playable scenes.
constexpr const char* kBasesFolder = "bases";

std::string baseShown(const std::string& name) {
  return "assets/scenes/" + std::string(kBasesFolder) + "/" + name + ".json";
}

// Two numbers are enough: [4, 5] gives (4, 5, 0). The caller sets cc.field first, so that a fault
// names the right value.
Vec3 readVec3(const nlohmann::json& j, CompileContext& cc) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) cc.fail("expected [x, y] or [x, y, z]");
  for (auto& e : j)
    if (!e.is_number()) cc.fail("expected numbers");
  return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
}

}  // namespace

SceneLibrary::SceneLibrary(const Registry& registry, World& world, SceneResources& resources,
                           std::filesystem::path assetsDir)
    : registry_(registry), world_(world), resources_(resources), dir_(std::move(assetsDir)) {}

SceneLibrary::~SceneLibrary() = default;

// The name is tested before the disk is asked. A true result says nothing about the contents:
// scene() can still throw for the file.
bool SceneLibrary::hasScene(const std::string& name) const {
  return isResourceName(name) && std::filesystem::is_regular_file(dir_ / "scenes" / (name + ".json"));
}

// First pass: fills cc.objects with each name and its component types, children included. It must
// cover the whole file before compileObject runs on any part of it.
void SceneLibrary::collectNames(const nlohmann::json& j, CompileContext& cc) {
  // The context still holds the object handled before this one; a fault found before the name is
  // read must not be put on it.
  cc.object.clear();
  cc.field.clear();
  if (!j.is_object()) cc.fail("an object must be a JSON object");
  if (!j.contains("name") || !j["name"].is_string()) cc.fail("an object needs a \"name\"");
  std::string name = j["name"];
  cc.object = name;
  if (cc.objects.count(name)) cc.fail("the name is used twice in this file");
  auto& infos = cc.objects[name];
  if (j.contains("components")) {
    if (!j["components"].is_array()) cc.fail("\"components\" must be a list");
    for (auto& c : j["components"]) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        cc.fail("every component needs a \"type\"");
      const ComponentInfo* info = registry_.find(c["type"]);
      if (!info) cc.fail("unknown component type \"" + c["type"].get<std::string>() + "\"");
      infos.push_back(info);
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) cc.fail("\"children\" must be a list");
    for (auto& c : j["children"]) collectNames(c, cc);
  }
}

// Second pass, for JSON that collectNames has accepted: the name, the component types and the
// lists are used here without another check.
ObjectRecipe SceneLibrary::compileObject(const nlohmann::json& j, CompileContext& cc) {
  static const std::set<std::string> keys{"name",     "tag",  "active",     "position", "scale",
                                          "rotation", "keep", "components", "children"};
  ObjectRecipe r;
  r.name = j["name"];
  cc.object = r.name;
  cc.field.clear();
  // Unknown keys are refused rather than skipped, so a misspelt field cannot silently leave its
  // default in place.
  for (auto& [k, v] : j.items()) {
    if (!keys.count(k)) {
      cc.field = k;
      cc.fail("unknown field");
    }
  }
  // Checks the type before the JSON value is converted by the assignment, so that a wrong type is
  // reported with object and field instead of as a conversion error of the JSON library.
  auto get = [&](const char* key, auto check, const char* what) {
    cc.field = key;
    const auto& v = j[key];
    if (!check(v)) cc.fail(std::string("expected ") + what + ", got " + detail::typeOf(v));
    return v;
  };
  if (j.contains("tag")) r.tag = get("tag", [](auto& v) { return v.is_string(); }, "a string");
  if (j.contains("active"))
    r.active = get("active", [](auto& v) { return v.is_boolean(); }, "true or false");
  if (j.contains("keep")) r.keep = get("keep", [](auto& v) { return v.is_boolean(); }, "true or false");
  if (j.contains("rotation"))
    r.rotation = get("rotation", [](auto& v) { return v.is_number(); }, "a number");
  if (j.contains("position")) {
    cc.field = "position";
    r.position = readVec3(j["position"], cc);
  }
  if (j.contains("scale")) {
    cc.field = "scale";
    r.scale = readVec3(j["scale"], cc);
    // readVec3 fills a missing z with 0, which would flatten the object: a scale of [2, 3] must
    // become (2, 3, 1).
    if (j["scale"].size() == 2) r.scale.z = 1;
  }
  if (j.contains("components")) {
    for (auto& c : j["components"]) {
      ObjectRecipe::ComponentRecipe cr;
      cr.info = registry_.find(c["type"]);
      for (auto& [k, v] : c.items()) {
        if (k == "type") continue;
        cc.object = r.name;
        cc.field = k;
        const ComponentInfo::Field* f = cr.info->findField(k);
        if (!f) cc.fail("unknown field of " + cr.info->name);
        cr.setters.push_back(f->compile(v, cc));
      }
      // Runs after each setting has compiled by itself, and sees the component's JSON as a whole.
      // The field is cleared because a fault found here need not belong to the last setting read.
      if (cr.info->validate) {
        cc.object = r.name;
        cc.field.clear();
        cr.info->validate(SettingsView(c), cc);
      }
      r.components.push_back(std::move(cr));
    }
  }
  // Children come last because each call moves cc.object on to the child, and nothing after this
  // reports a fault for the parent.
  if (j.contains("children"))
    for (auto& c : j["children"]) r.children.push_back(compileObject(c, cc));
  return r;
}

// The returned reference stays valid while further scenes are compiled, since a map does not move
// its entries. A scene that fails is not stored, so the next call reads its file again.
const std::vector<ObjectRecipe>& SceneLibrary::scene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it != scenes_.end()) return it->second;
  std::string shown = "assets/scenes/" + name + ".json";
  if (!isResourceName(name)) throw SceneError("\"" + name + "\": not a valid scene name");
  if (!hasScene(name)) throw SceneError(shown + ": no such scene");
  nlohmann::json j = readSceneFile(dir_ / "scenes" / (name + ".json"), shown);
  CompileContext cc = newContext(shown);
  // From here on the merged JSON stands in for the file's own. The base was compiled with a
  // context of its own, so a picture that an override replaces is not counted among this scene's
  // names.
  if (namesBaseScene(j)) {
    const std::string base = baseSceneName(j, cc);
    nlohmann::json merged = readBase(base, cc);
    applySceneOverrides(merged, j, base, cc);
    j = std::move(merged);
  }
  std::vector<ObjectRecipe> recipes = compileScene(j, cc);
  sceneNames_[name] = {std::move(cc.pictures), std::move(cc.templates)};
  return scenes_[name] = std::move(recipes);
}

// The context calls back into templ(), so compiling a scene or template also compiles the
// templates it looks up, to whatever depth they go.
CompileContext SceneLibrary::newContext(const std::string& shown) {
  CompileContext cc;
  cc.file = shown;
  cc.resources = &resources_;
  cc.findTemplate = [this](const std::string& t) { return &templ(t); };
  return cc;
}

std::vector<ObjectRecipe> SceneLibrary::compileScene(const nlohmann::json& j, CompileContext& cc) {
  if (!j.is_object()) cc.fail("a scene file must be a JSON object");
  for (auto& [k, v] : j.items())
    if (k != "objects") {
      cc.field = k;
      cc.fail("unknown field");
    }
  if (!j.contains("objects") || !j["objects"].is_array()) cc.fail("needs a list \"objects\"");
  // The names of all roots are collected before the first one is compiled; joining the two loops
  // would break references to later roots.
  for (auto& o : j["objects"]) collectNames(o, cc);
  std::vector<ObjectRecipe> recipes;
  for (auto& o : j["objects"]) recipes.push_back(compileObject(o, cc));
  return recipes;
}

// Hands out a copy, because the caller writes its overrides into it and the kept JSON must stay as
// read. Faults of the base go to a context naming the base's file; only a missing base is charged
// to the scene in `cc`.
nlohmann::json SceneLibrary::readBase(const std::string& name, CompileContext& cc) {
  const std::string shown = baseShown(name);
  const auto file = dir_ / "scenes" / kBasesFolder / (name + ".json");
  if (!isResourceName(name) || !std::filesystem::is_regular_file(file)) {
    cc.field = "base";
    cc.fail("no base scene named \"" + name + "\" (" + shown + ")");
  }
  if (auto it = checkedBases_.find(name); it != checkedBases_.end()) return *it->second;
  nlohmann::json j = readSceneFile(file, shown);
  // Checked on its own first, so that a fault of the base names the base's file.
  CompileContext bc = newContext(shown);
  refuseChainedBase(j, bc);
  // The recipes are dropped: this run is only for its checks. The JSON is stored after it, so a
  // base that fails is never found in checkedBases_.
  compileScene(j, bc);
  checkedBases_[name] = std::make_shared<const nlohmann::json>(j);
  return j;
}

const Template& SceneLibrary::templ(const std::string& name) {
  auto it = templates_.find(name);
  if (it != templates_.end()) return *it->second;
  std::string shown = "assets/templates/" + name + ".json";
  auto file = dir_ / "templates" / (name + ".json");
  if (!isResourceName(name) || !std::filesystem::is_regular_file(file))
    throw SceneError("no template named \"" + name + "\" (" + shown + ")");
  // Entered before compiling, so a template may name itself (a shooter copying its own kind).
  auto& slot = templates_[name];
  // Held by pointer, so the address given to other recipes stays the same. A lookup of this name
  // during the compile gets the entry with its root still empty; it is filled in place below.
  slot = std::make_unique<Template>();
  slot->name_ = name;
  try {
    nlohmann::json j = readSceneFile(file, shown);
    CompileContext cc;
    cc.file = shown;
    cc.resources = &resources_;
    cc.findTemplate = [this](const std::string& t) { return &templ(t); };
    collectNames(j, cc);
    Template& compiled = *templates_[name];
    compiled.root_ = compileObject(j, cc);
    compiled.pictures_ = std::move(cc.pictures);
    compiled.templates_ = std::move(cc.templates);
  } catch (...) {
    // Without this the next call would find the unfinished entry and return it as a compiled
    // template.
    templates_.erase(name);
    throw;
  }
  return *templates_[name];
}

// Stops at the first fault, which leaves as an exception. What compiles stays stored, so a later
// load does not repeat the work.
void SceneLibrary::checkAll() {
  for (const char* kind : {"templates", "scenes"}) {
    // With an error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir_ / kind, ec)) {
      if (e.path().extension() != ".json") continue;
      std::string name = e.path().stem().string();
      if (std::string(kind) == "scenes")
        scene(name);
      else
        templ(name);
    }
  }
  // The walk over scenes/ does not enter subfolders, so bases need their own; this also checks a
  // base that no scene names.
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir_ / "scenes" / kBasesFolder, ec)) {
    if (e.path().extension() != ".json") continue;
    const std::string name = e.path().stem().string();
    CompileContext cc = newContext(baseShown(name));
    readBase(name, cc);
  }
}

std::set<std::string> SceneLibrary::picturesOf(const std::string& name) {
  // Called for its effect: it fills the entry of sceneNames_ read on the next line, or throws.
  scene(name);
  const Names& names = sceneNames_.at(name);
  std::set<std::string> pictures = names.pictures;
  std::set<std::string> seen;
  std::vector<std::string> todo(names.templates.begin(), names.templates.end());
  while (!todo.empty()) {
    std::string t = std::move(todo.back());
    todo.pop_back();
    // Templates may name themselves or each other. If A names A, the second A taken from the list
    // is skipped here; otherwise the loop would not end.
    if (!seen.insert(t).second) continue;
    const Template& tmpl = templ(t);
    pictures.insert(tmpl.pictures_.begin(), tmpl.pictures_.end());
    todo.insert(todo.end(), tmpl.templates_.begin(), tmpl.templates_.end());
  }
  return pictures;
}

namespace {
// Every string in a scene file: among them, the names of the pictures it shows.
void collectStrings(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    out.push_back(j.get<std::string>());
  } else if (j.is_structured()) {
    // Iterating an object gives its values, so keys are not collected.
    for (const auto& v : j) collectStrings(v, out);
  }
}
}  // namespace

void SceneLibrary::prefetchPicturesOf(const std::string& name) {
  if (!hasScene(name)) return;
  // The path and the name are captured by value and `this` is not: the work runs on another thread
  // and must not touch the library's maps.
  resources_.prefetchPictures([scenes = dir_ / "scenes", name] {
    std::vector<std::string> names;
    nlohmann::json j = readSceneFile(scenes / (name + ".json"), name);
    collectStrings(j, names);
    // This runs ahead of the usual checks, so the type and form of the base's name are tested
    // here.
    if (namesBaseScene(j) && j["base"].is_string()) {
      const std::string base = j["base"].get<std::string>();
      if (isResourceName(base))
        collectStrings(readSceneFile(scenes / kBasesFolder / (base + ".json"), base), names);
    }
    return names;
  });
}

void SceneLibrary::holdPicturesOf(const std::vector<std::string>& scenes) {
  std::set<std::string> pictures;
  // The sets are joined before the single call, so a picture shared by two scenes stays held as
  // long as one of them is listed.
  for (const std::string& name : scenes) pictures.merge(picturesOf(name));
  resources_.usePictures(pictures);
}

// `all` receives parents before their children. The recipes must outlive the call, as the pending
// list points at their setters.
std::vector<SceneObject*> SceneLibrary::build(std::span<const ObjectRecipe> recipes,
                                              Scene* scene, bool fromSceneFile,
                                              std::vector<SceneObject*>& all) {
  World& world = world_;
  InstanceContext ic;
  struct Pending {
    Component* component;
    const std::vector<Setter>* setters;
  };
  std::vector<Pending> pending;
  std::vector<SceneObject*> keep;
  std::function<SceneObject*(const ObjectRecipe&, SceneObject*)> make =
      [&](const ObjectRecipe& r, SceneObject* parent) {
        SceneObject& o = world.newObject(r.name, scene);
        o.setTag(r.tag);
        o.setLocalPosition(r.position);
        o.setLocalScale(r.scale);
        o.setLocalRotation(r.rotation);
        o.setFromSceneFile(fromSceneFile);
        if (!r.active) o.setActive(false);
        if (parent) o.setParent(parent);
        all.push_back(&o);
        // The names belong to this one build, so two copies of a template each refer to their own
        // objects.
        ic.byName[r.name] = &o;
        if (r.keep) keep.push_back(&o);
        for (auto& cr : r.components) {
          auto c = cr.info->make();
          pending.push_back({c.get(), &cr.setters});
          o.attach(std::move(c));
        }
        for (auto& child : r.children) make(child, &o);
        return &o;
      };
  std::vector<SceneObject*> roots;
  for (auto& r : recipes) roots.push_back(make(r, nullptr));
  // Only now does each object and component exist, so a setter can find any of them by name,
  // whatever their order in the file.
  for (auto& p : pending)
    for (auto& s : *p.setters) s(*p.component, ic);
  // Keeping an object moves its whole tree, from the root down, to the kept scene. Done while the
  // tree was being made, it would miss the children not yet attached.
  for (SceneObject* o : keep) world.keepAcrossScenes(o);
  return roots;
}

}  // namespace rr
