// A flash on an enemy that takes a hit: when an enemy's hit points drop, its picture is tinted
// for a few ticks.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/scene/object.h"

namespace rr {

class ComponentInfo;

class HitFlashScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  int32_t FLASH_TICKS = 4;

  void onTick() override;

 private:
  struct Seen {
    float hp = 0;
    int32_t flash = 0;
    bool alive = false;  // met again on this tick
  };
  std::unordered_map<uint64_t, Seen> seen_;
};

}  // namespace rr
