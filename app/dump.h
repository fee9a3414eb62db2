// The observable state of a run as JSON: what tests, tools and bug reports read.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace rr {

class Engine;

nlohmann::json dumpState(Engine& engine);

}  // namespace rr
