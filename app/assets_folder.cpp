/*
 * Tries the candidate folders in order and stops at the first that holds the scenes, recording
 * each one it looks at.
 */
#include "app/assets_folder.h"

namespace rr {

namespace {

// With the error_code overload, a folder that cannot be examined counts as not holding assets
// instead of throwing.
bool holdsAssets(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_directory(folder / "scenes", ec);
}

}  // namespace

AssetsSearch findAssets(const std::filesystem::path& given,
                        const std::filesystem::path& executableFolder,
                        const std::filesystem::path& installedFromBin) {
  AssetsSearch search;
  std::vector<std::filesystem::path> candidates;
  if (!given.empty()) {
    candidates.push_back(given);
  } else if (!executableFolder.empty()) {
    candidates.push_back(executableFolder / "assets");
    // Folds ".." textually, without touching the disk: /opt/bin with ../share becomes /opt/share.
    candidates.push_back((executableFolder / installedFromBin).lexically_normal());
  }
  for (const auto& folder : candidates) {
    search.tried.push_back(folder);
    if (holdsAssets(folder)) {
      search.found = folder;
      break;
    }
  }
  return search;
}

}  // namespace rr
