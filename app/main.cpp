#include <iostream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "app/runner.h"

namespace {

// A standard stream that was closed would be taken by the next file the game opens (the folder's
// lock, a save), and the dump meant for standard output would land in it. /dev/null opened for
// reading holds its place, so that writes to it fail as they should.
void holdClosedStandardStreams() {
#if defined(__unix__) || defined(__APPLE__)
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int held = open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) close(held);
  }
#endif
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  rr::Options options;
  try {
    options = rr::parseOptions(args);
  } catch (const std::invalid_argument& e) {
    std::cerr << "roach-reveal: " << e.what() << "\n";
    return 2;
  }
  return rr::runGame(options, std::cout, std::cerr);
}
