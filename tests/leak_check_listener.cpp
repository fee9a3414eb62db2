// The cases share a process, and LeakSanitizer reports leaks only when the process ends, without
// saying which case leaked. In a build with AddressSanitizer this looks for leaks after each case
// until it finds one, and names the case after which the first leak turned up; the process still
// fails at its end with the full report.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)

#include <sanitizer/lsan_interface.h>

#include <cstdio>

namespace rr {
namespace {

class LeakAfterCase : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo& info) override {
    // A leak stays unreachable, so every later look would report it again.
    if (found_ || __lsan_do_recoverable_leak_check() == 0) return;
    found_ = true;
    std::fprintf(stderr, "[  LEAKED  ] %s.%s: the leak reported above was found after this case\n",
                 info.test_suite_name(), info.name());
    std::fflush(stderr);
  }

 private:
  bool found_ = false;
};

// Registered before main runs, beside the result printer; GoogleTest owns and deletes it.
[[maybe_unused]] const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeakAfterCase);
  return true;
}();

}  // namespace
}  // namespace rr

#endif
