/*
 * Picks the font path: a given path is returned unchecked, then the bundled font is sought under
 * the working folder, the executable's folder and up to five folders above that. An empty path
 * means that none was found.
 */
#include "platform/backends/sdl/font_file.h"

#include <SDL.h>

namespace rr {

namespace {
const std::filesystem::path kBundled = std::filesystem::path("assets") / "fonts" / "DejaVuSans.ttf";

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}
}  // namespace

std::filesystem::path findFontFile(const std::filesystem::path& given) {
  if (!given.empty()) return given;
  if (isFile(kBundled)) return kBundled;
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path dir(base);
  SDL_free(base);
  if (!dir.has_filename()) dir = dir.parent_path();  // SDL ends the path with a separator
  for (int up = 0; up < 6 && !dir.empty(); ++up) {
    if (isFile(dir / kBundled)) return dir / kBundled;
    std::filesystem::path parent = dir.parent_path();
    // The root folder is its own parent, so the climb ends there.
    if (parent == dir) break;
    dir = parent;
  }
  return {};
}

}  // namespace rr
