// Runs the game as the command line asks: in a window, or headless for tests, demos and replays.
#pragma once

#include <exception>
#include <ostream>

#include "app/options.h"
#include "platform/backends/sdl/sdl_backend.h"

namespace rr {

// The window that the options ask for: its size (--size, in window units) and fullscreen.
WindowOptions windowOptionsFor(const Options& options);

// The exit status of a run that stopped on `error`: 2 for a scene or template file that cannot be
// loaded and for an input script line that is malformed or cannot act, 1 for anything else.
int exitStatusFor(const std::exception& error);

// Returns the process exit status: 0; 2 for a bad command line, scene file or input script; 1 when
// the game cannot start (no assets, no settings store) or cannot write what it was asked to.
int runGame(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rr
