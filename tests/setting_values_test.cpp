// What --set KEY=VALUE stores: an integer when VALUE is one that a stored integer holds, a string
// when it is no integer, an error for an integer beyond 32 bits (stored as text, it would read
// as no high score at all), and a file's contents up to the store's limit.
#include "app/setting_values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/test_game.h"

namespace rr {
namespace {

using V = SettingsStore::Value;

TEST(SettingValues, IntegersThatFitAreIntegersAndOtherTextIsAString) {
  struct Case {
    const char* text;
    V value;
  };
  const Case cases[] = {
      {"0", V(0)},
      {"2147483647", V(2147483647)},
      {"-2147483648", V(INT32_MIN)},
      {"+7", V(7)},
      {" 12", V(12)},  // as std::stoll read it before
      {"007", V(7)},
      {"12 ", V("12 ")},
      {"99999999999x", V("99999999999x")},
      {"0x10", V("0x10")},
      {"-", V("-")},
      {"", V("")},
      {"roach", V("roach")},
  };
  for (const Case& c : cases) EXPECT_EQ(settingValue("K", c.text), c.value) << c.text;
}

TEST(SettingValues, IntegersBeyondThirtyTwoBitsAreRefused) {
  for (const char* text : {"2147483648", "-2147483649", "99999999999", "+99999999999",
                           "-99999999999999999999999999"}) {
    try {
      settingValue("HI_SCORE", text);
      ADD_FAILURE() << text << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("--set HI_SCORE: ") + text +
                                           " is beyond the stored integers (-2147483648 to "
                                           "2147483647)");
    }
  }
}

// Read with a cap: an endless device, or a (sparse) file one byte over the limit, is refused
// without being read whole; a file at the limit is taken.
TEST(SettingValues, AFileIsTakenUpToTheStoresLimit) {
  const auto dir = test::freshTempDir("set-file");
  const size_t most = SettingsStore::kMostValueBytes;
  const auto over = dir / "over.bin", at = dir / "at.bin";
  std::ofstream(over).put('x');
  std::filesystem::resize_file(over, most + 1);
  std::ofstream(at).put('y');
  std::filesystem::resize_file(at, most);
  for (const std::string& file : {std::string("/dev/zero"), over.string()}) {
    try {
      settingValue("CAMERA_IMAGE", "@" + file);
      ADD_FAILURE() << file << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "--set CAMERA_IMAGE: " + file + " is larger than 16 MB");
    }
  }
  const V value = settingValue("CAMERA_IMAGE", "@" + at.string());
  ASSERT_TRUE(std::holds_alternative<std::string>(value));
  EXPECT_EQ(std::get<std::string>(value).size(), most);
  EXPECT_EQ(std::get<std::string>(value)[0], 'y');
  EXPECT_THROW(settingValue("K", "@" + (dir / "missing").string()), std::invalid_argument);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rr
