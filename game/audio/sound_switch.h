// The saved sound switch, read on every request: exactly 1 means on.
#pragma once

#include "platform/store/settings_store.h"

namespace rr {

inline bool soundOn(const SettingsStore& store) { return store.getInt("SOUND", 0) == 1; }

}  // namespace rr
