// Scene files that name a base scene and replace some of its values (the format is described in
// scene_library.h). The merge works on the files' JSON; the merged scene is then compiled like any
// other, so a value of the wrong type is refused by the usual checks.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace rr {

struct CompileContext;

// True when a scene file names a base scene.
bool namesBaseScene(const nlohmann::json& sceneFile);

// Checks the top level of a scene file that names a base and returns the base's name. Faults are
// refused through `cc`, which names the scene file.
std::string baseSceneName(const nlohmann::json& sceneFile, CompileContext& cc);

// Refuses a base scene that names a base of its own: bases do not chain.
void refuseChainedBase(const nlohmann::json& baseFile, CompileContext& baseCc);

// Writes the scene file's overrides into `base`, the base scene file's JSON (already compiled on
// its own, so well formed). Every override must name an object, component and setting that the
// base sets; faults are refused through `cc`, which names the scene file.
void applySceneOverrides(nlohmann::json& base, const nlohmann::json& sceneFile,
                         const std::string& baseName, CompileContext& cc);

}  // namespace rr
