// Strict Base64 (RFC 4648, standard alphabet, '=' padding). Invalid text is an error, never
// garbage bytes. Line breaks and spaces between groups are not accepted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);
std::string base64Encode(const std::vector<uint8_t>& bytes);

}  // namespace rr
