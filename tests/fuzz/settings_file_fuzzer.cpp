// The settings store opened on any bytes as its file: a damaged file is moved aside and a fresh
// store started, a newer build's file is read and left byte for byte, or the open is refused with
// a runtime_error; the store then reads, writes and saves. After each input a save has either
// landed (a second open reads it back) or the store has said, once, that it plays without saving.
// Crashes, other exceptions, saves lost without a word and sanitizer reports are findings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

size_t linesWith(const rr::Log& log, const char* text) {
  size_t n = 0;
  for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
  return n;
}

[[noreturn]] void finding(const char* what, const rr::Log& log) {
  std::fprintf(stderr, "settings file: %s\n", what);
  for (const auto& line : log.lines()) std::fprintf(stderr, "  log: %s\n", line.c_str());
  std::abort();
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto dir = rr::fuzz::scratchFolder("settings");
  // A fresh folder each time: moved-aside files and journals of the last input go.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    std::filesystem::remove_all(entry.path());
  const auto file = dir / "settings.db";
  rr::fuzz::writeFile(file, data, size);
  rr::Log log(64);
  log.setEcho(false);
  int32_t score = 0;
  try {
    auto store = rr::SettingsStore::open(file, log);
    for (const auto& [key, value] : store->entries()) (void)key, (void)value;
    score = store->getInt("SCORE", 0);
    if (score == INT32_MAX) score = 0;
    store->setInt("SCORE", score + 1);
    store->setString("NAME", store->getString("NAME", "roach"));
    store->save();
    if (store->readOnly()) {
      if (linesWith(log, "without saving") != 1) finding("read-only without saying so once", log);
      store.reset();
      // Only a newer build's file is read-only here, and nothing may change it.
      if (bytesOf(file) != std::string(reinterpret_cast<const char*>(data), size))
        finding("a file played without saving was changed", log);
      return 0;
    }
    if (store->commits() != 1) finding("the save did not land", log);
  } catch (const std::runtime_error&) {
    // No store could be made at all: the game says so and exits.
    return 0;
  }
  const size_t lines = log.lines().size();
  try {
    auto again = rr::SettingsStore::open(file, log);
    if (again->getInt("SCORE", -1) != score + 1) finding("the saved score is not read back", log);
    if (log.lines().size() != lines) finding("the saved file is not read back as it was", log);
  } catch (const std::runtime_error& e) {
    finding(e.what(), log);
  }
  return 0;
}
