// Registers every behaviour class of the game under the name scene files use.
#pragma once

namespace rr {
class Registry;
void registerGame(Registry& registry);
}  // namespace rr
