/*
 * Asks SDL for the folder for saved data and for the program's own folder, copying each answer
 * before SDL's string is freed.
 */
#include <SDL.h>

#include "platform/backends/sdl/sdl_backend.h"

namespace rr {

std::filesystem::path defaultDataFolder(const std::string& organisation,
                                        const std::string& application) {
  char* p = SDL_GetPrefPath(organisation.c_str(), application.c_str());
  if (!p) return std::filesystem::current_path() / "save";
  std::filesystem::path out(p);
  SDL_free(p);
  return out;
}

// "/opt/game/" is returned as "/opt/game"; the path is empty when SDL has no answer.
std::filesystem::path executableFolder() {
  char* p = SDL_GetBasePath();
  if (!p) return {};
  std::filesystem::path out(p);
  SDL_free(p);
  // SDL ends the folder with a separator.
  return out.has_filename() ? out : out.parent_path();
}

}  // namespace rr
