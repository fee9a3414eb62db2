/*
 * Merges a scene file's overrides into a copy of its base scene's JSON. The scene's top level is
 * checked first, which yields the base's name; once the base has been loaded and compiled by
 * itself, its objects are indexed by name and each change is written over the value it replaces.
 * Only the presence of names and keys is checked here, while the values are left to the compile
 * that follows. Faults are reported through the context, whose object and field are set before
 * each check that needs them.
 */
#include "platform/scene/scene_overrides.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/scene/registry.h"

namespace rr {

namespace {

using nlohmann::json;

// The values of an object that an override may replace, besides its components' settings.
const std::set<std::string> kObjectFields{"tag", "active", "position", "scale", "rotation", "keep"};

// Every object of a base scene by name, children included (names are unique in a file).
void indexObjects(json& list, std::map<std::string, json*>& byName) {
  // The pointers stay valid during the merge, because overrides replace values of existing keys
  // and never touch "children" or the lists of objects.
  for (auto& o : list) {
    byName[o["name"].get<std::string>()] = &o;
    if (o.contains("children")) indexObjects(o["children"], byName);
  }
}

// The base object's one component of this type.
json& baseComponent(json& object, const std::string& type, CompileContext& cc) {
  json* found = nullptr;
  if (object.contains("components"))
    for (auto& c : object["components"]) {
      // The search goes on after a match, since a second component of the type has to be refused
      // rather than ignored.
      if (c["type"] != type) continue;
      if (found)
        cc.fail("the base object has more than one \"" + type +
                "\"; an override cannot tell them apart");
      found = &c;
    }
  if (!found) cc.fail("the base object has no component \"" + type + "\"");
  return *found;
}

void overrideComponents(json& object, const json& list, CompileContext& cc) {
  cc.field = "components";
  if (!list.is_array()) cc.fail("\"components\" must be a list");
  if (list.empty()) cc.fail("names nothing of the base object");
  std::set<std::string> seen;
  for (auto& c : list) {
    cc.field.clear();
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      cc.fail("every component needs a \"type\"");
    const std::string type = c["type"];
    if (!seen.insert(type).second) cc.fail("component \"" + type + "\" is named twice");
    json& target = baseComponent(object, type, cc);
    // "type" is known to be present, so a size of 1 means that no setting is named.
    if (c.size() == 1) cc.fail("the override of \"" + type + "\" names nothing of it");
    for (auto& [key, value] : c.items()) {
      if (key == "type") continue;
      cc.field = key;
      if (!target.contains(key))
        cc.fail("the base's \"" + type +
                "\" does not set this field; an override only replaces "
                "what the base sets");
      // The value is replaced whole, whatever its type; the compile of the merged scene checks it
      // against the setting.
      target[key] = value;
    }
  }
}

void overrideObject(json& object, const json& changes, CompileContext& cc) {
  // "name" was checked by the caller, so a single key means an override without any change.
  if (changes.size() == 1) cc.fail("names nothing of the base object");
  for (auto& [key, value] : changes.items()) {
    if (key == "name") continue;
    cc.field = key;
    if (key == "components") {
      overrideComponents(object, value, cc);
      continue;
    }
    if (!kObjectFields.count(key)) cc.fail("unknown field");
    // A default does not count as set: a base object without "rotation" compiles with 0, yet an
    // override of its rotation is refused.
    if (!object.contains(key))
      cc.fail(
          "the base object does not set this field; an override only replaces what the base "
          "sets");
    // Nothing of the old value remains: a scale of [2, 2, 4] overridden by [3, 3] becomes [3, 3],
    // which compiles to (3, 3, 1) and not (3, 3, 4).
    object[key] = value;
  }
}

}  // namespace

// Looks only for the key, so "base" may still have the wrong type. Anything but an object gives
// false and is left for the scene compile to refuse.
bool namesBaseScene(const json& sceneFile) {
  return sceneFile.is_object() && sceneFile.contains("base");
}

std::string baseSceneName(const json& sceneFile, CompileContext& cc) {
  cc.object.clear();
  for (auto& [key, value] : sceneFile.items()) {
    cc.field = key;
    if (key == "objects") cc.fail("a scene with a base lists \"overrides\", not \"objects\"");
    if (key != "base" && key != "overrides") cc.fail("unknown field");
  }
  cc.field = "base";
  const json& base = sceneFile["base"];
  if (!base.is_string()) cc.fail("expected a scene name, got " + detail::typeOf(base));
  cc.field.clear();
  if (!sceneFile.contains("overrides") || !sceneFile["overrides"].is_array())
    cc.fail("needs a list \"overrides\"");
  // An empty list would make the scene a plain copy of its base, so it is refused.
  if (sceneFile["overrides"].empty()) {
    cc.field = "overrides";
    cc.fail("names nothing of the base");
  }
  return base.get<std::string>();
}

// Has to run before the base is compiled, which would refuse the key too, but only as an unknown
// field.
void refuseChainedBase(const json& baseFile, CompileContext& baseCc) {
  if (!namesBaseScene(baseFile)) return;
  baseCc.object.clear();
  baseCc.field = "base";
  baseCc.fail("a base scene is a whole scene and cannot name a base of its own");
}

// Relies on baseSceneName having accepted `sceneFile`, so "overrides" is there and is a list. A
// fault can leave `base` partly changed, so the caller must pass a copy it can discard.
void applySceneOverrides(json& base, const json& sceneFile, const std::string& baseName,
                         CompileContext& cc) {
  std::map<std::string, json*> byName;
  indexObjects(base["objects"], byName);
  std::set<std::string> seen;
  for (auto& changes : sceneFile["overrides"]) {
    cc.object.clear();
    cc.field.clear();
    if (!changes.is_object() || !changes.contains("name") || !changes["name"].is_string())
      cc.fail("every override needs a \"name\"");
    const std::string name = changes["name"];
    cc.object = name;
    // Otherwise the later of two overrides for one object could quietly win.
    if (!seen.insert(name).second) cc.fail("the name is used twice in this file");
    auto it = byName.find(name);
    if (it == byName.end())
      cc.fail("the base scene \"" + baseName + "\" has no object of this name");
    overrideObject(*it->second, changes, cc);
  }
  // The same context goes on to compile the merged scene, whose top-level faults must not name the
  // last object overridden.
  cc.object.clear();
  cc.field.clear();
}

}  // namespace rr
