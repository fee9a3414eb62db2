#include "app/setting_values.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace rr {

namespace {

constexpr size_t kMostBytes = SettingsStore::kMostValueBytes;

// Read with a cap as it streams in, so that no file (a device, a pipe, a huge file) can exhaust
// memory.
std::string readFile(const std::string& key, const std::string& path) {
  const std::string cannotRead = "--set " + key + ": cannot read " + path;
  // A folder opens as a stream that reads as empty; it is no file to read.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw std::invalid_argument(cannotRead);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::invalid_argument(cannotRead);
  std::string text;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > kMostBytes)
      throw std::invalid_argument("--set " + key + ": " + path + " is larger than " +
                                  std::to_string(kMostBytes >> 20) + " MB");
  }
  if (in.bad()) throw std::invalid_argument(cannotRead);
  return text;
}

// A whole number as std::stoll reads one (leading blanks, a sign), making up all of `v`.
bool wholeNumber(const std::string& v, int64_t& out, bool& outOfRange) {
  size_t i = 0;
  while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i]))) ++i;
  const bool negative = i < v.size() && v[i] == '-';
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
  uint64_t magnitude = 0;
  const char* end = v.data() + v.size();
  auto [stop, ec] = std::from_chars(v.data() + i, end, magnitude);
  if (i == v.size() || stop != end || !std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  outOfRange = ec == std::errc::result_out_of_range || magnitude > uint64_t{1} << 31;
  if (!outOfRange) out = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  outOfRange = outOfRange || out < std::numeric_limits<int32_t>::min() ||
               out > std::numeric_limits<int32_t>::max();
  return true;
}

}  // namespace

SettingsStore::Value settingValue(const std::string& key, const std::string& value) {
  if (!value.empty() && value[0] == '@') return readFile(key, value.substr(1));
  int64_t n = 0;
  bool outOfRange = false;
  if (!wholeNumber(value, n, outOfRange)) return value;
  if (outOfRange)
    throw std::invalid_argument("--set " + key + ": " + value +
                                " is beyond the stored integers (-2147483648 to 2147483647)");
  return static_cast<int32_t>(n);
}

}  // namespace rr
