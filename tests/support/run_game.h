// The game's executable run as a user runs it, for the tests of its command line and whole runs.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/test_game.h"

namespace rr::test {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the game with `args` under `environment` (assignments, and "-u NAME" to clear one), and
// returns its exit status, standard output and standard error. Bounded, so that a run that never
// ends fails instead of hanging the tests.
inline RunResult runGame(const std::string& environment, const std::string& args) {
  auto dir = freshTempDir("run");
  std::string errFile = (dir / "stderr.txt").string();
  std::string cmd = "timeout 120 env " + environment + " '" RR_BINARY "' " + args + " 2>'" +
                    errFile + "'";
  RunResult r;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  r.err = readBytes(errFile);
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace rr::test
