// What the engine and its backends are told about this game: the frame rate its timings count
// in, the screen its scenes are laid out for, the window's title and the names of its save folder.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace rr {

struct GameFacts {
  int frameRate;              // frames per second; a headless frame lasts exactly 1/frameRate s
  Vec2 referenceSize;         // field and canvas units that the screen spans
  std::string title;          // the window's title
  std::string organisation;   // the per-user save folder is <preferences>/organisation/application
  std::string application;
  std::string labelFont;      // the labels' font file, in the assets folder
  std::string windowIcon;     // the window's icon (a PNG), in the assets folder
};

const GameFacts& gameFacts();

}  // namespace rr
