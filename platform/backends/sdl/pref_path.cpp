/*
 * Chooses the save folder: SDL's per-user one, or "save" under the current directory when SDL
 * gives none.
 */
#include <SDL.h>

#include "platform/backends/sdl/sdl_backend.h"

namespace rr {

std::filesystem::path defaultDataFolder() {
  char* p = SDL_GetPrefPath("RoachReveal", "roach-reveal");
  if (!p) return std::filesystem::current_path() / "save";
  std::filesystem::path out(p);
  SDL_free(p);
  return out;
}

}  // namespace rr
