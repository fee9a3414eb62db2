#include <iostream>

#include "app/runner.h"

int main(int argc, char** argv) {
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
