// The build's advertising settings: the three ad-unit identifiers, the test devices named in every
// request and the keyword. They come from assets/ads/ad_settings.json, read by the runner.
#pragma once

#include <string>
#include <vector>

namespace rr {

struct AdSettings {
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  // The emulator marker "SIMULATOR" first, then the device identifiers.
  std::vector<std::string> testDevices;
  std::string keyword;
};

}  // namespace rr
