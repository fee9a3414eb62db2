#include "platform/core/float_text.h"

#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace rr {

namespace {

// For a standard library without floating-point to_chars (libc++ 13 of the browser build). The
// fewest significant digits that read back as the value come from printf's correctly rounded
// %e; then, as to_chars does, the shorter of the plain and the exponent form, the plain one on a
// tie.
template <class T>
T readBack(const char* text);
template <>
float readBack<float>(const char* text) {
  return std::strtof(text, nullptr);
}
template <>
double readBack<double>(const char* text) {
  return std::strtod(text, nullptr);
}

template <class T>
std::string printfShortest(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
  char sci[64];
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (readBack<T>(sci) == value) break;
  }
  // sci is [-]D[.DDD]e(+|-)XX: split into the sign, the digits and the exponent.
  std::string text(sci);
  std::string sign;
  if (text[0] == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  std::string fixed;
  const int count = static_cast<int>(digits.size());
  if (exponent >= count - 1) {
    // As many characters as the digits padded with zeros, and among those texts the nearest to
    // the value: its own whole digits (250697536, not 250697540).
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
    fixed = whole;
  } else if (exponent >= 0) {
    fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<size_t>(exponent) + 1);
  } else {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  std::string scientific = text;
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

// strtod reads more than from_chars does (leading space, '+', hexadecimal, "infinity" in any
// case alike is shared); those are refused first, and a result out of range is no number.
template <class T>
bool strtodRead(std::string_view text, T& out) {
  if (text.empty() || text.size() > 400) return false;
  const char first = text[0];
  if (first == '+' || std::isspace(static_cast<unsigned char>(first))) return false;
  std::string_view body = text.substr(first == '-' ? 1 : 0);
  if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  T value;
  if constexpr (sizeof(T) == 4)
    value = std::strtof(copy.c_str(), &end);
  else
    value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
  out = value;
  return true;
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <class T>
std::string shortest(T value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}
template <class T>
bool read(std::string_view text, T& out) {
  T value;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  out = value;
  return true;
}
#else
template <class T>
std::string shortest(T value) {
  return printfShortest(value);
}
template <class T>
bool read(std::string_view text, T& out) {
  return strtodRead(text, out);
}
#endif

}  // namespace

std::string shortestText(float value) { return shortest(value); }
std::string shortestText(double value) { return shortest(value); }
bool readNumber(std::string_view text, float& out) { return read(text, out); }
bool readNumber(std::string_view text, double& out) { return read(text, out); }
std::string shortestTextByPrintf(float value) { return printfShortest(value); }
std::string shortestTextByPrintf(double value) { return printfShortest(value); }
bool readNumberByStrtod(std::string_view text, float& out) { return strtodRead(text, out); }
bool readNumberByStrtod(std::string_view text, double& out) { return strtodRead(text, out); }

}  // namespace rr
