/*
 * Collects picture paths by walking the JSON of the intro scene: walk tries each string as a name,
 * and read opens any template or base file so found and walks it in turn. A second function loads
 * and draws a set of such paths.
 */
#include "bench/startup_pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/test_game.h"

namespace rr::bench {

namespace fs = std::filesystem;

std::set<fs::path> firstScenePictures() {
  const fs::path assets = test::gameAssets();
  std::set<fs::path> out;
  std::set<fs::path> files;
  // Declared ahead of walk because the two call each other; it must be assigned before the first
  // walk.
  std::function<void(const fs::path&)> read;
  // Any string may name a picture, a base or a template: all three are looked for.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_string()) {
      const std::string name = j.get<std::string>();
      if (name.empty() || name.find('/') != std::string::npos) return;
      for (const char* ext : {".png", ".jpg", ".jpeg"})
        if (fs::path p = assets / "pictures" / (name + ext); fs::exists(p)) out.insert(p);
      for (const fs::path& p : {assets / "templates" / (name + ".json"),
                                assets / "scenes" / "bases" / (name + ".json")})
        if (fs::exists(p)) read(p);
    } else if (j.is_structured()) {
      for (const auto& v : j) walk(v);
    }
  };
  read = [&](const fs::path& file) {
    // A file is read once only, which ends the recursion when files name each other.
    if (!files.insert(file).second) return;
    std::ifstream in(file);
    // With exceptions off, unparsable text gives a discarded value, neither string nor structured,
    // so walk adds nothing.
    walk(nlohmann::json::parse(in, nullptr, false));
  };
  read(assets / "scenes" / "Intro.json");
  return out;
}

void drawPicturesRaw(SDL_Renderer* renderer, const std::set<fs::path>& pictures) {
  for (const fs::path& p : pictures) {
    SDL_Surface* s = IMG_Load(p.c_str());
    if (!s) continue;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_RenderCopy(renderer, t, nullptr, nullptr);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
  }
}

}  // namespace rr::bench
