// Scene and template files under assets/: compiled once (checked strictly against the registry),
// then instantiated as often as needed.
//
// A scene file:   { "objects": [ OBJECT, ... ] }
// A template file: OBJECT
// OBJECT: { "name": "...", "tag": "...", "active": true, "position": [x, y, z],
//           "scale": [x, y, z], "rotation": degrees, "keep": false,
//           "components": [ { "type": "ClassName", "SETTING": value, ... }, ... ],
//           "children": [ OBJECT, ... ] }
// Only "name" is required. References to objects, components and behaviours name an object of
// the same file; pictures, sounds and templates are named by resource.
//
// A scene file may instead name a base scene and replace some of its values:
//   { "base": "BASE", "overrides": [ CHANGE, ... ] }
// BASE is the file assets/scenes/bases/BASE.json, a whole scene file that is never a scene of its
// own and names no base itself (bases do not chain).
// CHANGE: { "name": "...", "tag": ..., "active": ..., "position": ..., "scale": ...,
//           "rotation": ..., "keep": ...,
//           "components": [ { "type": "ClassName", "SETTING": value, ... }, ... ] }
// "name" finds the object anywhere in the base's tree; each component is found by its type, which
// must be unique on that object. A value replaces the base's value whole (a list or a click is not
// merged item by item). Only values the base sets can be replaced: nothing is added or removed.
// The base is compiled on its own first, so that its faults name its file; the merged scene is
// then compiled like any other, its faults naming the overriding file. An unknown base, an object,
// component or setting the base lacks, a name given twice, and a change, component entry or list
// of overrides that names nothing of the base are refused.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/registry.h"

namespace rr {

class World;
class Scene;

// A compiled object tree.
struct ObjectRecipe {
  std::string name;
  std::string tag;
  bool active = true;
  bool keep = false;
  Vec3 position;
  Vec3 scale{1, 1, 1};
  float rotation = 0;
  struct ComponentRecipe {
    const ComponentInfo* info = nullptr;
    std::vector<Setter> setters;
  };
  std::vector<ComponentRecipe> components;
  std::vector<ObjectRecipe> children;
};

class Template {
 public:
  const std::string& name() const { return name_; }
  const ObjectRecipe& root() const { return root_; }

 private:
  friend class SceneLibrary;
  std::string name_;
  ObjectRecipe root_;
  std::set<std::string> pictures_;   // named by its own settings
  std::set<std::string> templates_;  // that it can spawn
};

class SceneLibrary {
 public:
  SceneLibrary(const Registry& registry, World& world, SceneResources& resources,
               std::filesystem::path assetsDir);
  ~SceneLibrary();

  bool hasScene(const std::string& name) const;
  // Throws SceneError naming the file, the object and the field.
  const std::vector<ObjectRecipe>& scene(const std::string& name);
  const Template& templ(const std::string& name);
  // Compiles every scene and template file, so a bad one is reported before play starts.
  void checkAll();
  // Every picture that scene `name` can show: its objects', and those of the templates it can
  // spawn, and of the templates they can spawn in turn.
  std::set<std::string> picturesOf(const std::string& name);
  // Has the resources hold decoded the pictures of these scenes, and let go of all others.
  void holdPicturesOf(const std::vector<std::string>& scenes);
  // Lets the resources start decoding the pictures that scene `name` (and its base) names
  // directly, read from its file on another thread, while the scenes are still being checked;
  // its load then holds them as holdPicturesOf does. Nothing is checked, thrown or logged here.
  void prefetchPicturesOf(const std::string& name);

  // Builds the objects of a recipe list into `scene` and returns the roots' objects in order.
  // Hooks are not run; the world makes them live.
  std::vector<SceneObject*> build(std::span<const ObjectRecipe> recipes, Scene* scene,
                                  bool fromSceneFile, std::vector<SceneObject*>& all);

 private:
  CompileContext newContext(const std::string& shown);
  std::vector<ObjectRecipe> compileScene(const nlohmann::json& j, CompileContext& cc);
  // The JSON of base scene `name`, compiled on its own first; a missing base fails through `cc`.
  nlohmann::json readBase(const std::string& name, CompileContext& cc);
  ObjectRecipe compileObject(const nlohmann::json& j, CompileContext& cc);
  void collectNames(const nlohmann::json& j, CompileContext& cc);

  const Registry& registry_;
  World& world_;
  SceneResources& resources_;
  std::filesystem::path dir_;
  std::map<std::string, std::vector<ObjectRecipe>> scenes_;
  struct Names {
    std::set<std::string> pictures, templates;
  };
  std::map<std::string, Names> sceneNames_;  // what each compiled scene names
  std::map<std::string, std::unique_ptr<Template>> templates_;
  // Bases that compiled on their own, as read: the next scene over one of them takes a copy
  // instead of reading and checking the file again.
  std::map<std::string, std::shared_ptr<const nlohmann::json>> checkedBases_;
};

}  // namespace rr
