// Helpers for the game-flow, audio and scene tests: variants of the real scene files in a folder of
// their own, and the settings as committed to disk.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/support/test_game.h"

namespace rr::test {

// An assets folder that shares the game's pictures, sounds, fonts and templates and holds copies
// of its scene files, some of them edited. Removed with the object.
class SceneVariants {
 public:
  SceneVariants() : dir_(freshTempDir("scenes")) {
    const auto game = gameAssets();
    for (const char* sub : {"pictures", "sounds", "fonts", "templates"})
      if (std::filesystem::exists(game / sub))
        std::filesystem::create_directory_symlink(game / sub, dir_ / sub);
    std::filesystem::copy(game / "scenes", dir_ / "scenes",
                          std::filesystem::copy_options::recursive);
  }
  ~SceneVariants() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  SceneVariants(const SceneVariants&) = delete;
  SceneVariants& operator=(const SceneVariants&) = delete;

  // Rewrites scene `name` (a copy of the game's file, or a new scene) through `edit`.
  void edit(const std::string& name, const std::function<void(nlohmann::json&)>& edit) {
    rewrite(dir_ / "scenes" / (name + ".json"), edit);
  }
  // The same for a base scene, which the scenes naming it share.
  void editBase(const std::string& name, const std::function<void(nlohmann::json&)>& edit) {
    rewrite(dir_ / "scenes" / "bases" / (name + ".json"), edit);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  static void rewrite(const std::filesystem::path& file,
                      const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = nlohmann::json::object({{"objects", nlohmann::json::array()}});
    if (std::filesystem::exists(file)) j = nlohmann::json::parse(std::ifstream(file));
    edit(j);
    std::ofstream(file) << j.dump(2);
  }

  std::filesystem::path dir_;
};

// The object of this name anywhere in a scene file's tree, or null.
inline nlohmann::json* findSceneObject(nlohmann::json& list, const std::string& name) {
  for (auto& o : list) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
      if (auto* found = findSceneObject(o["children"], name)) return found;
  }
  return nullptr;
}

// Removes the object of this name from a scene file's tree; true when it was there.
inline bool removeSceneObject(nlohmann::json& list, const std::string& name) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->value("name", "") == name) {
      list.erase(it);
      return true;
    }
    if (it->contains("children") && removeSceneObject((*it)["children"], name)) return true;
  }
  return false;
}

// The first component of this type on a scene file's object.
inline nlohmann::json& sceneComponent(nlohmann::json& object, const std::string& type) {
  for (auto& c : object["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no component " + type + " on " + object.value("name", "?"));
}

// What the data folder's store holds on disk: only saved writes.
inline std::map<std::string, SettingsStore::Value, std::less<>> committedSettings(
    const std::filesystem::path& dataDir) {
  Log log;
  log.setEcho(false);
  auto store = SettingsStore::open(dataDir / "settings.db", log);
  return {store->entries().begin(), store->entries().end()};
}

}  // namespace rr::test
