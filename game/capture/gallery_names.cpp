/*
 * Parses and builds the short texts of a gallery save, with no state of its own.
 */
#include "game/capture/gallery_names.h"

#include <charconv>

namespace rr {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::optional<int> apiLevelOf(std::string_view description) {
  size_t hyphen = description.find('-');
  if (hyphen == std::string_view::npos) return std::nullopt;
  // "API-29 build" yields "29 " and then 29, while "API-9 b" yields "9 b", which is refused
  // because the whole rest must be a number. A hyphen at the very end gives an empty view.
  std::string_view digits = description.substr(hyphen + 1, 3);
  while (!digits.empty() && isSpace(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && isSpace(digits.back())) digits.remove_suffix(1);
  // std::from_chars accepts no leading plus sign.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int level = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return level;
}

std::string galleryFileName(const LocalDateTime& t) {
  return "screenshot_" + std::to_string(t.year) + "_" + std::to_string(t.month) + "_" +
         std::to_string(t.day) + "_" + std::to_string(t.hour) + "_" + std::to_string(t.minute) +
         "_" + std::to_string(t.second) + ".png";
}

}  // namespace rr
