// Reads the JSON of a scene or template file with the limits that keep a hostile file harmless:
// any fault of the text (bad syntax, a number beyond the range of a double, lists and objects
// nested deeper than kMaxSceneNesting) is a SceneError naming the file, and where it can, the
// object and the field. The loader's walks recurse over the tree, so the limit bounds their depth.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace rr {

// Levels of lists and objects in one file: far above any real scene (the game's own go 8 deep),
// and far below what the loader's walks could take on the stack.
inline constexpr int kMaxSceneNesting = 256;

// `shown` is the file's name in messages (assets/scenes/NAME.json).
nlohmann::json readSceneFile(const std::filesystem::path& file, const std::string& shown);

// The same for text already read.
nlohmann::json parseSceneText(const std::string& text, const std::string& shown);

}  // namespace rr
