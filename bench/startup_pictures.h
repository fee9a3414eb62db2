// The picture files that the game decodes as its first scene loads: every picture that the scene
// file names, and those of the base it builds on and of the templates it can spawn; and the
// start-up floors' plainest way to take them in.
#pragma once

#include <filesystem>
#include <set>

struct SDL_Renderer;

namespace rr::bench {

std::set<std::filesystem::path> firstScenePictures();

// Loads each picture with SDL_image, makes a texture of it and draws it over the whole output.
void drawPicturesRaw(SDL_Renderer* renderer, const std::set<std::filesystem::path>& pictures);

}  // namespace rr::bench
