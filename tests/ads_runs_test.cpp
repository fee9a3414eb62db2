// Ads as a user switches them: the --ads option, the build's ad settings file, and whole headless
// runs of the title screen with and without ads.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/ad_setup.h"
#include "app/options.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// One text of the option and the settings it must give. The fill, latency and cap here are the
// values in effect once the test's fallbacks of 1.0, 40 and 0 have filled in what the text leaves
// unset.
struct AdsValueCase {
  const char* value;
  bool on;
  double fill;
  int latency;
  std::vector<std::pair<std::string, std::string>> failures;
  int cap = 0;
};

class AdsOption : public ::testing::TestWithParam<AdsValueCase> {};

TEST_P(AdsOption, ReadsOffOnAndKeysThatImplyOn) {
  const AdsValueCase& c = GetParam();
  // Both spellings, the value as its own argument and after an equals sign, must parse alike.
  for (const Options& o : {parseOptions({"--ads", c.value}), parseOptions({std::string("--ads=") + c.value})}) {
    EXPECT_EQ(o.ads.on, c.on) << c.value;
    // A setting the text does not name may stay empty, so the fallback stands in for it:
    // "latency=5,cap=0" names no fill and is compared as 1.0.
    EXPECT_EQ(o.ads.fill.value_or(1.0), c.fill) << c.value;
    EXPECT_EQ(o.ads.latencyFrames.value_or(40), c.latency) << c.value;
    EXPECT_EQ(o.ads.failures, c.failures) << c.value;
    EXPECT_EQ(o.ads.capFrames.value_or(0), c.cap) << c.value;
    // A recording writes the value back as text; it must read as the same ad network.
    const AdsOptions back = parseAdsValue(adsValueText(o.ads, false));
    // From here the optionals themselves are compared, without fallbacks: a setting that was set
    // must come back set, and an unset one must come back unset.
    EXPECT_EQ(back.on, o.ads.on) << c.value;
    EXPECT_EQ(back.fill, o.ads.fill) << c.value;
    EXPECT_EQ(back.latencyFrames, o.ads.latencyFrames) << c.value;
    EXPECT_EQ(back.failures, o.ads.failures) << c.value;
    EXPECT_EQ(back.capFrames, o.ads.capFrames) << c.value;
  }
}

// Any key switches the ads on without the word "on". In the fail row a comma ends an entry and its
// first colon ends the kind, so the message keeps its own colon: "no network: try later". Repeated
// fail keys add up in the order given.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsOption,
    ::testing::Values(AdsValueCase{"off", false, 1.0, 40, {}}, AdsValueCase{"on", true, 1.0, 40, {}},
                      AdsValueCase{"fill=0", true, 0.0, 40, {}},
                      AdsValueCase{"fill=0.25,latency=3", true, 0.25, 3, {}},
                      AdsValueCase{"fail=rewarded:no network: try later,fail=banner:x", true, 1.0, 40,
                                   {{"rewarded", "no network: try later"}, {"banner", "x"}}},
                      AdsValueCase{"cap=7200", true, 1.0, 40, {}, 7200},
                      AdsValueCase{"latency=5,cap=0", true, 1.0, 5, {}, 0}));

TEST(AdsOption, UnsetLeavesTheChoiceToTheRunAndBadValuesAreRefused) {
  EXPECT_FALSE(parseOptions({"--headless"}).ads.on.has_value());
  EXPECT_EQ(adsValueText({}, true), "on");  // unset: what the run chose
  EXPECT_EQ(adsValueText({}, false), "off");
  // The limits these show: fill stays within 0 to 1, latency is a whole number from 1 up, cap may
  // be 0 but not negative, a failure needs a known kind and a message, "on" does not mix with
  // keys, and a trailing comma is refused.
  for (const char* bad : {"", "yes", "fill", "fill=1.5", "fill=x", "latency=0", "latency=2.5",
                          "fail=popup:x", "fail=banner", "fail=banner:", "on,fill=1", "fill=1,",
                          "cap=-1", "cap=x", "cap="}) {
    EXPECT_THROW(parseOptions({"--ads", bad}), std::invalid_argument) << bad;
  }
  EXPECT_THROW(parseOptions({"--ads"}), std::invalid_argument);
}

// The settings file: the committed one reads; a damaged one is refused with what is wrong.
TEST(AdSettingsFile, TheBuildsFileReadsAndDamagedOnesAreRefused) {
  const auto file = test::gameAssets() / "ads" / "ad_settings.json";
  AdSettings s = readAdSettings(file);
  EXPECT_EQ(s.keyword, "game");
  ASSERT_EQ(s.testDevices.size(), 4u);
  EXPECT_EQ(s.testDevices[0], "SIMULATOR");

  auto good = nlohmann::json::parse(std::ifstream(file));
  // A damage done to a copy of the good settings, and a piece of text the refusal must contain.
  struct Bad {
    std::function<void(nlohmann::json&)> edit;
    const char* says;
  };
  // Each row breaks one rule. Devices are counted from 0 in the message, so damaging entry 2 must
  // name "test device 2".
  const std::vector<Bad> bad = {
      {[](nlohmann::json& j) { j["banner"] = "house/interstitial/9d04a6f3"; }, "\"banner\""},
      {[](nlohmann::json& j) { j.erase("rewarded"); }, "\"rewarded\""},
      {[](nlohmann::json& j) { j["test_devices"][0] = "EMULATOR"; }, "SIMULATOR"},
      {[](nlohmann::json& j) { j["test_devices"][2] = "0123"; }, "test device 2"},
      {[](nlohmann::json& j) { j["keyword"] = ""; }, "\"keyword\""},
      {[](nlohmann::json& j) { j["extra"] = 1; }, "unknown entry \"extra\""},
  };
  auto dir = test::freshTempDir("ad-settings");
  for (const Bad& b : bad) {
    nlohmann::json j = good;
    b.edit(j);
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read back; each case overwrites the last one's file.
    std::ofstream(dir / "ad_settings.json") << j.dump();
    // Only a std::runtime_error counts as a refusal. The JSON library's own exceptions are not of
    // that type, so one escaping from the reader would fail the test.
    try {
      readAdSettings(dir / "ad_settings.json");
      ADD_FAILURE() << "accepted: " << j.dump();
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

// From the title with the sound on: the interstitial shows at frame 40 and silences the game, its
// close button works 3 s later, the reward button is then clicked and the rewarded ad counts down
// 5 s to its reward; the sound comes back when the interstitial closes.
TEST(AdsRun, FromTheTitleTheInterstitialShowsTheRewardPaysAndTheSoundComesBack) {
  auto dir = test::freshTempDir("ads-run");
  // At 40 frames a second the interstitial opened at frame 40 can close from about 160, hence 165.
  // The rewarded ad opened at about 170 pays 200 frames later, near 370, hence 380, which leaves
  // 20 frames for the closing to be reported.
  std::ofstream(dir / "script.txt") << "100 click AD_CLOSE\n"  // too early: does nothing
                                       "165 click AD_CLOSE\n"
                                       "170 click BUTTON_REWARD\n"
                                       "380 click AD_CLOSE\n";
  // The text ends inside an open quote, which the lambda closes after adding the run's own data
  // folder.
  const std::string common = "--headless --scene Intro --frames 400 --set COIN1UP=2 --dump - --data-dir '";
  auto run = [&](const std::string& ads, const std::string& sub, const std::string& script) {
    return test::runGame("SDL_AUDIODRIVER=dummy",
                         common + (dir / sub).string() + "' " + ads + script);
  };
  test::RunResult on = run("--ads on ", "on", "--input '" + (dir / "script.txt").string() + "'");
  ASSERT_EQ(on.status, 0) << on.err;
  auto d = nlohmann::json::parse(on.out);
  // The 2 set on the command line plus the one life of the reward.
  EXPECT_EQ(d["settings"]["COIN1UP"], 3);
  EXPECT_EQ(d["settings"]["SOUND"], 1);
  EXPECT_EQ(d["playing"], nlohmann::json::array({"music_title"}));
  EXPECT_EQ(d["ads"]["interstitial"], (nlohmann::json{{"loaded", 1}, {"shown", 1}}));
  EXPECT_EQ(d["ads"]["rewarded"]["shown"], 1);
  EXPECT_EQ(d["ads"]["banner"]["shown"], 1);
  // The whole array is compared, so a repeated, missing or reordered notification fails, as would
  // a closing caused by the early click at frame 100.
  EXPECT_EQ(d["ads"]["log"], nlohmann::json::array({"banner loaded", "interstitial loaded", "rewarded loaded",
                                                    "interstitial opened", "interstitial closed",
                                                    "rewarded opened", "rewarded earned reward: 1 life",
                                                    "rewarded closed"}));
  // In the game's own log these lines need only be present; their order is not checked.
  for (const char* line : {"InterstitialOpened", "InterstitialClosed", "RewardedAdOpened",
                           "RewardedAdUserEarnedReward : 1 life"})
    EXPECT_NE(std::find(d["log"].begin(), d["log"].end(), line), d["log"].end()) << line;
  EXPECT_FALSE(d["buttons"].contains("AD_CLOSE"));  // no card: no close button

  // Without the option a headless run has no ads: the dump lacks their entry, the lives stay at 2
  // and the reward button is still listed but inactive.
  test::RunResult off = run("", "off", "");
  ASSERT_EQ(off.status, 0) << off.err;
  auto o = nlohmann::json::parse(off.out);
  EXPECT_FALSE(o.contains("ads"));
  EXPECT_EQ(o["settings"]["COIN1UP"], 2);
  EXPECT_EQ(o["settings"]["SOUND"], 1);
  EXPECT_EQ(o["buttons"]["BUTTON_REWARD"]["active"], false);
  for (const auto& line : o["log"]) EXPECT_EQ(line.get<std::string>().find("Ad"), std::string::npos) << line;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rr
