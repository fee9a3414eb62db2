// The game-flow controller with an ad controller: the reward button, the interstitial decision
// with its sound rule (the switch is given back when the interstitial closes), the guard of Play
// and Restart, and the banner by scene.
#include <gtest/gtest.h>

#include <functional>

#include "game/ads/admob_script.h"
#include "game/audio/music_player_script.h"
#include "game/flow/main_game_script.h"
#include "platform/platform.h"
#include "tests/flow_test_support.h"
#include "tests/support/fake_ad_network.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::FakeAdNetwork;
using test::TestGame;

struct Rig {
  TestGame game;
  FakeAdNetwork& ads;
  Rig(const std::string& scene, int32_t sound)
      : game(test::TestGameOptions{
            .settings = {{"INITIAL", 1}, {"SOUND", sound}, {"LAST_STAGE", 3}}}),
        ads(test::addFakeAds(game)) {
    game.load(scene);
    game.frame();
  }
  MainGameScript& main() { return *game.world().findObjectOfType<MainGameScript>(); }
  std::string soundFace() {
    auto* image = game.find<Image>("BUTTON_SOUND");
    return image && image->sprite() ? image->sprite()->name : "<none>";
  }
  int32_t committedSound() { return committed("SOUND"); }
  int32_t committed(const std::string& key) {
    auto s = test::committedSettings(game.dataDir());
    auto it = s.find(key);
    return it == s.end() ? -1 : std::get<int32_t>(it->second);
  }
};

// The Part's rule, and its mending: showing the interstitial turns a sound switch that is on off,
// saved, with the music stopped and the off face; closing it gives the switch its old value back,
// saved, with the music playing again. A switch that is off (or any other value) is left alone.
struct SoundCase {
  const char* name;
  const char* scene;
  int32_t sound;
  bool mutedWhileShown;
};

class AdsInterstitialSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(AdsInterstitialSound, TurnsTheSwitchOffWhileShownAndGivesItBackOnClose) {
  const SoundCase& c = GetParam();
  Rig r(c.scene, c.sound);
  MusicPlayerScript* music = r.game.find<MusicPlayerScript>("MUSIC_PLAYER");
  ASSERT_NE(music, nullptr);
  if (c.sound == 1) music->PlayCurrentMusic();
  const bool hasSoundButton = r.game.find<Image>("BUTTON_SOUND") != nullptr;  // not on "Over"
  r.game.frame();
  EXPECT_FALSE(r.main().interstitialDecided());  // nothing loaded yet: the decision stays open

  r.ads.interstitial().finishLoad();
  r.game.frame();
  EXPECT_TRUE(r.main().interstitialDecided());
  EXPECT_EQ(r.ads.interstitial().shows, 1);
  EXPECT_EQ(r.game.store().getInt("SOUND", -1), c.mutedWhileShown ? 0 : c.sound);
  EXPECT_EQ(r.committedSound(), c.mutedWhileShown ? 0 : c.sound);
  // The switch as it was is committed with the 0, so that a quit now cannot lose it.
  EXPECT_EQ(r.committed("SOUND_BEFORE_AD"), c.mutedWhileShown ? c.sound : -1);
  if (c.mutedWhileShown) {
    EXPECT_TRUE(r.game.engine().audio().playing().empty());
    if (hasSoundButton) {
      EXPECT_EQ(r.soundFace(), "button_sound_off");
    }
  }
  r.game.frame(5);  // still up: nothing changes
  EXPECT_EQ(r.committedSound(), c.mutedWhileShown ? 0 : c.sound);

  r.ads.interstitial().close();
  r.game.frame();
  EXPECT_EQ(r.game.store().getInt("SOUND", -1), c.sound);
  EXPECT_EQ(r.committedSound(), c.sound);
  EXPECT_EQ(r.committed("SOUND_BEFORE_AD"), -1);
  if (hasSoundButton) {
    EXPECT_EQ(r.soundFace(), c.sound == 1 ? "button_sound_on" : "button_sound_off");
  }
  EXPECT_EQ(r.game.engine().audio().playing().empty(), c.sound != 1);
  EXPECT_EQ(r.ads.interstitial().shows, 1);  // decided once for this scene
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsInterstitialSound,
                         ::testing::Values(SoundCase{"OverWithSoundOn", "Over", 1, true},
                                           SoundCase{"OverWithSoundOff", "Over", 0, false},
                                           SoundCase{"IntroWithSoundOn", "Intro", 1, true},
                                           SoundCase{"IntroWithSwitchAtTwo", "Intro", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A launch that finds the switch of before an interstitial (the game quit, or was killed, with
// the card up) gives it back, saved, and drops the key.
TEST(AdsFlow, ALaunchAfterAQuitDuringTheInterstitialGivesTheSwitchBack) {
  TestGame g(test::TestGameOptions{.settings = {{"INITIAL", 1}, {"SOUND", 0}, {"SOUND_BEFORE_AD", 1}}});
  g.load("Intro");
  g.frame();
  EXPECT_EQ(g.store().getInt("SOUND", -1), 1);
  auto committed = test::committedSettings(g.dataDir());
  EXPECT_EQ(std::get<int32_t>(committed.at("SOUND")), 1);
  EXPECT_EQ(committed.count("SOUND_BEFORE_AD"), 0u);
}

TEST(AdsFlow, OtherScenesNeverShowALoadedInterstitial) {
  for (const char* scene : {"Stage", "Share", "Stage1"}) {
    Rig r(scene, 0);
    r.ads.interstitial().finishLoad();
    r.game.frame(3);
    EXPECT_EQ(r.ads.interstitial().shows, 0) << scene;
    EXPECT_TRUE(r.main().interstitialDecided()) << scene;
  }
}

// Play and Restart wait while an undecided interstitial has loaded; Share never waits.
struct GuardCase {
  const char* name;
  const char* scene;
  std::function<void(MainGameScript&)> press;
  const char* target;
  bool heldBack;
};

class AdsButtonGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(AdsButtonGuard, WaitsForTheInterstitialToShow) {
  const GuardCase& c = GetParam();
  Rig r(c.scene, 0);
  r.ads.interstitial().loaded = true;  // loaded, not yet shown (no tick has seen it)
  c.press(r.main());
  r.game.frame(2);
  EXPECT_EQ(r.game.activeScene(), c.heldBack ? c.scene : c.target);
  if (!c.heldBack) return;
  EXPECT_EQ(r.ads.interstitial().shows, 1);  // the tick after the press showed it
  c.press(r.main());
  r.game.frame(2);
  EXPECT_EQ(r.game.activeScene(), c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsButtonGuard,
    ::testing::Values(GuardCase{"PlayInIntro", "Intro", [](MainGameScript& m) { m.OnButtonPlayPressed(); }, "Stage", true},
                      GuardCase{"RestartInOver", "Over", [](MainGameScript& m) { m.OnButtonRestartPressed(); }, "Intro", true},
                      GuardCase{"RetryInOver", "Over", [](MainGameScript& m) { m.OnButtonRetryPressed(); }, "Stage3", true},
                      GuardCase{"ShareInOver", "Over", [](MainGameScript& m) { m.OnButtonSharePressed(); }, "Share", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsFlow, TheBannerIsHiddenInPlayScenesAndShownElsewhereButNotOnTheTickThatShowsTheInterstitial) {
  for (auto [scene, hidden] : {std::pair{"Stage1", true}, {"Stage6", true}, {"Stage", false}, {"Share", false}}) {
    Rig r(scene, 0);
    EXPECT_EQ(r.ads.banner().visible, !hidden) << scene;
    EXPECT_EQ(hidden ? r.ads.banner().hides : r.ads.banner().shows, 1) << scene;
  }
  Rig r("Over", 0);
  const int shows = r.ads.banner().shows;
  r.ads.interstitial().finishLoad();
  r.game.frame();
  EXPECT_EQ(r.ads.banner().shows, shows);
  r.game.frame();
  EXPECT_EQ(r.ads.banner().shows, shows + 1);
}

TEST(AdsFlow, TheRewardButtonCreditsThroughTheAdController) {
  Rig r("Intro", 0);
  r.ads.rewarded().finishLoad();
  r.game.frame();
  r.game.click("BUTTON_REWARD");
  EXPECT_EQ(r.ads.rewarded().shows, 1);
  r.ads.rewarded().earn(1);
  EXPECT_EQ(r.game.store().getInt("COIN1UP", 0), 1);
  EXPECT_EQ(test::committedSettings(r.game.dataDir()).count("COIN1UP"), 1u);
}

}  // namespace
}  // namespace rr
