/*
 * Breaks the system clock's current time into local calendar fields, returned by value.
 */
#include "platform/core/local_time.h"

#include <chrono>

namespace rr {

std::tm localTimeNow() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return tm;
}

}  // namespace rr
