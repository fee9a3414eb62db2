// The input script's parser on any text: a malformed line is a runtime_error naming the line;
// anything else (a crash, another exception, a sanitizer report) is a finding.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/backends/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto events = rr::ScriptedInput::parse(text, "script.txt");
    (void)events;
  } catch (const std::runtime_error&) {
    // Refused with a message: what a bad script should get.
  }
  return 0;
}
