// The one rule for names of resources (pictures, sounds, scenes, templates): a plain file name
// without its extension, so that a name from a file can never reach outside its folder.
#pragma once

#include <string_view>

namespace rr {

// 1 to 64 characters of letters, digits, '_' and '-'.
bool isResourceName(std::string_view name);

}  // namespace rr
