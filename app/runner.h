// Runs the game as the command line asks: in a window, or headless for tests, demos and replays.
#pragma once

#include <ostream>

#include "app/options.h"

namespace rr {

// Returns the process exit status: 0, or 2 for a bad command line, scene file or input script.
int runGame(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rr
