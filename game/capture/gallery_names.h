// What the save routine reads and builds: the API level in an operating-system description and
// the gallery file name of a moment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/services.h"

namespace rr {

// The three characters after the first hyphen, read as a decimal integer (white space around it
// allowed): "Android API-29 build 10" gives 29. Nullopt when they are no number.
std::optional<int> apiLevelOf(std::string_view description);

// "screenshot_" year "_" month "_" day "_" hour "_" minute "_" second ".png", in plain decimal:
// 9:05:02 on 7 March 2024 gives screenshot_2024_3_7_9_5_2.png.
std::string galleryFileName(const LocalDateTime& t);

}  // namespace rr
