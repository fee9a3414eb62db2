// The picture files that the game decodes as its first scene loads: every picture that the scene
// file names, and those of the base it builds on and of the templates it can spawn.
#pragma once

#include <filesystem>
#include <set>

namespace rr::bench {

std::set<std::filesystem::path> firstScenePictures();

}  // namespace rr::bench
