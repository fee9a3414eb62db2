// The settings store opened on any bytes as its file: a damaged file is moved aside and a fresh
// store started, or the open is refused with a runtime_error; the store then reads, writes and
// saves. Crashes, other exceptions and sanitizer reports are findings.
#include <cstdint>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto dir = rr::fuzz::scratchFolder("settings");
  static rr::Log log(16);
  log.setEcho(false);
  // A fresh folder each time: moved-aside files and journals of the last input go.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    std::filesystem::remove_all(entry.path());
  const auto file = dir / "settings.db";
  rr::fuzz::writeFile(file, data, size);
  try {
    auto store = rr::SettingsStore::open(file, log);
    for (const auto& [key, value] : store->entries()) (void)key, (void)value;
    const int32_t score = store->getInt("SCORE", 0);
    store->setInt("SCORE", score + 1);
    store->setString("NAME", store->getString("NAME", "roach"));
    store->save();
  } catch (const std::runtime_error&) {
    // No store could be made at all: the game says so and exits.
  }
  return 0;
}
