// Finds the labels' font: the given file, or the bundled one under the working folder or a folder
// above the executable (a build folder inside the source tree).
#pragma once

#include <filesystem>

namespace rr {

std::filesystem::path findFontFile(const std::filesystem::path& given);

}  // namespace rr
