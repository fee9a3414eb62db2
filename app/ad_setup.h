// Ads for a run: the build's ad settings file, the simulated ad network on the engine and the
// ad controller's kept object.
#pragma once

#include <cstdint>
#include <filesystem>

#include "app/options.h"
#include "game/ads/ad_settings.h"

namespace rr {

class Engine;

// The ad settings of the build (assets/ads/ad_settings.json). Throws std::runtime_error naming
// the file and the entry at fault.
AdSettings readAdSettings(const std::filesystem::path& file);

// Puts the simulated ad network on the engine, with the options' fill, latency and failures and
// its own generator seeded from `seed`, and creates the ad controller's object from the settings
// file. Call before the first scene loads, so that its controller finds the ad controller.
void setUpAds(Engine& engine, const AdsOptions& options, uint64_t seed,
              const std::filesystem::path& settingsFile);

}  // namespace rr
