// The values that --set KEY=VALUE stores: an integer when VALUE is one, a string otherwise, and
// with KEY=@FILE the file's contents.
#pragma once

#include <string>

#include "platform/store/settings_store.h"

namespace rr {

// Throws std::invalid_argument, with the message for the user, for a file that cannot be read or
// is longer than the store loads, and for an integer that a stored integer cannot hold.
SettingsStore::Value settingValue(const std::string& key, const std::string& value);

}  // namespace rr
