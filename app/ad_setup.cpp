/*
 * Reads the ad settings from a JSON file, refusing it at the first entry that fails its check, and
 * wires a simulated ad network and its controller object into the engine. setUpAds turns the run's
 * options into the network's config and hands the checked settings to the controller's script.
 */
#include "app/ad_setup.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/ads/admob_script.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/platform.h"

namespace rr {

namespace {

// Other names fall through to Rewarded, so check the name first: unit() passes fixed keys, and
// parseAdsValue lets only the three kinds through.
AdKind kindNamed(const std::string& name) {
  if (name == "banner") return AdKind::Banner;
  if (name == "interstitial") return AdKind::Interstitial;
  return AdKind::Rewarded;
}

}  // namespace

AdSettings readAdSettings(const std::filesystem::path& file) {
  const std::string where = file.string() + ": ";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(where + "cannot be read");
  // With exceptions off, malformed text comes back as a discarded value, so the error can name the
  // file.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::runtime_error(where + "is not a JSON object");
  static const std::set<std::string> known = {"banner", "interstitial", "rewarded", "test_devices",
                                              "keyword"};
  for (auto& [key, value] : j.items())
    if (!known.count(key)) throw std::runtime_error(where + "unknown entry \"" + key + "\"");

  AdSettings s;
  auto unit = [&](const char* key) {
    if (!j.contains(key) || !j[key].is_string() || !isAdUnitId(j[key], kindNamed(key)))
      throw std::runtime_error(where + "\"" + key + "\" needs an ad-unit id like \"house/" + key +
                               "/0123abcd\"");
    return j[key].get<std::string>();
  };
  s.bannerUnitId = unit("banner");
  s.interstitialUnitId = unit("interstitial");
  s.rewardedUnitId = unit("rewarded");

  // A missing list reads as null and fails the array test below.
  const auto& devices = j.value("test_devices", nlohmann::json());
  if (!devices.is_array() || devices.empty() || devices[0] != "SIMULATOR")
    throw std::runtime_error(where + "\"test_devices\" needs a list starting with \"SIMULATOR\"");
  for (size_t i = 0; i < devices.size(); ++i) {
    // Entry 0 is already known to be "SIMULATOR", so only the later ones must pass the device id
    // check.
    if (!devices[i].is_string() || (i > 0 && !isTestDeviceId(devices[i])))
      throw std::runtime_error(where + "test device " + std::to_string(i) +
                               " needs 32 hexadecimal digits");
    s.testDevices.push_back(devices[i]);
  }
  if (!j.contains("keyword") || !j["keyword"].is_string() || j["keyword"].get<std::string>().empty())
    throw std::runtime_error(where + "\"keyword\" needs a word");
  s.keyword = j["keyword"];
  return s;
}

void setUpAds(Engine& engine, const AdsOptions& options, uint64_t seed,
              const std::filesystem::path& settingsFile) {
  // Read before the engine is touched: a bad file throws while the engine still has its old
  // network and no new object.
  AdSettings settings = readAdSettings(settingsFile);
  SimulatedAdConfig config;
  // Options left unset keep the config's own defaults.
  if (options.fill) config.fill = *options.fill;
  if (options.latencyFrames) config.latencyFrames = *options.latencyFrames;
  if (options.capFrames) config.interstitialCapFrames = *options.capFrames;
  // When a kind is listed twice, its later message replaces the earlier one.
  for (auto& [kind, message] : options.failures) config.failures[kindNamed(kind)] = message;
  config.seed = seed;
  engine.setAdNetwork(std::make_unique<SimulatedAdNetwork>(
      config, AdScreen{engine.world(), engine.pictures(), engine.config().referenceSize}));
  // Created before the first scene, so that it starts first and every scene's controller finds it.
  SceneObject& o = engine.world().createObject("ADMOB");
  o.addComponent<AdmobScript>(std::move(settings));
}

}  // namespace rr
