// The input script's parser on any text: a malformed line is a runtime_error naming the line;
// anything else (a crash, another exception, a sanitizer report) is a finding.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/backends/headless/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    rr::InputScript script = rr::parseInputScript(text, "script.txt");
    (void)script;
  } catch (const std::runtime_error&) {
    // Refused with a message: what a bad script should get.
  }
  return 0;
}
