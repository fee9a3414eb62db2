// Runs the game as the command line asks: in a window, or headless for tests, demos and replays.
#pragma once

#include <ostream>

#include "app/options.h"
#include "platform/backends/sdl/sdl_backend.h"

namespace rr {

// The window that the options ask for: its size (--size, in window units) and fullscreen.
WindowOptions windowOptionsFor(const Options& options);

// Returns the process exit status: 0, or 2 for a bad command line, scene file or input script.
int runGame(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rr
