// Where the game's assets are. Nothing is compiled in: an installed tree can be moved or unpacked
// anywhere, and a build tree finds the source's assets through the `assets` link that the build
// puts beside the executable.
#pragma once

#include <filesystem>
#include <vector>

namespace rr {

struct AssetsSearch {
  std::filesystem::path found;               // empty when no folder holds the assets
  std::vector<std::filesystem::path> tried;  // every folder looked at, in order
};

// The folder given on the command line (when given, the only one tried); else `assets` beside
// the executable; else `installedFromBin` (the data folder of an installed tree, relative to its
// executable's folder). A folder counts when it holds the scenes.
AssetsSearch findAssets(const std::filesystem::path& given,
                        const std::filesystem::path& executableFolder,
                        const std::filesystem::path& installedFromBin);

}  // namespace rr
