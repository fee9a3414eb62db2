// The wall-clock time in the local time zone, for what the player sees as a date (file names of
// moved-aside saves, the date the game reports). Game time never comes from here.
#pragma once

#include <ctime>

namespace rr {

std::tm localTimeNow();

}  // namespace rr
