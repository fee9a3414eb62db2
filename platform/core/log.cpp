#include "platform/core/log.h"

#include <cstdio>

namespace rr {

void Log::write(std::string_view line) {
  lines_.emplace_back(line);
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace rr
