/*
 * Checks the length, then each character; dots and slashes fail, so no path gets through.
 */
#include "platform/core/resource_name.h"

#include <cctype>

namespace rr {

bool isResourceName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace rr
