/*
 * Checks base64Decode and base64Encode against fixed vectors, then against each other. The table
 * pins which texts decode and which give nullopt, and the encoder must produce padded text in the
 * standard alphabet. The last two tests feed encoder output to the decoder, so they rely on the
 * fixed vectors to catch a mistake that both functions share.
 */
#include "platform/core/base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rr {
namespace {

// Converts each char to uint8_t, so a char that is negative where char is signed still becomes its
// byte value, 0 to 255.
std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

struct DecodeCase {
  const char* what;
  std::string text;
  std::optional<std::vector<uint8_t>> expected;  // nullopt: must be refused
};

// A leftover bit decides some refusals: in "Zm8=" the 8 is 60, binary 111100, whose two unused
// bits are zero, while the 9 in "Zm9=" is 61, binary 111101, and is refused.
TEST(Base64Decode, AcceptsOnlyStrictText) {
  const std::vector<DecodeCase> cases = {
      // The standard's own vectors.
      {"empty", "", bytesOf("")},
      {"one byte, two pads", "Zg==", bytesOf("f")},
      {"two bytes, one pad", "Zm8=", bytesOf("fo")},
      {"three bytes", "Zm9v", bytesOf("foo")},
      {"four bytes", "Zm9vYg==", bytesOf("foob")},
      {"five bytes", "Zm9vYmE=", bytesOf("fooba")},
      {"six bytes", "Zm9vYmFy", bytesOf("foobar")},
      {"both extra characters", "+/+/", std::vector<uint8_t>{0xfb, 0xff, 0xbf}},
      {"all zero bits", "AAAA", std::vector<uint8_t>{0, 0, 0}},
      // Length.
      {"one character", "Z", std::nullopt},
      {"missing padding", "Zg", std::nullopt},
      {"one pad short", "Zg=", std::nullopt},
      {"five characters", "Zm9vY", std::nullopt},
      // Padding.
      {"padding only", "====", std::nullopt},
      {"three pads", "Z===", std::nullopt},
      {"pad in the middle", "Zg==Zm8=", std::nullopt},
      {"pad inside a group", "Z=g=", std::nullopt},
      {"pad before data", "=Zm8", std::nullopt},
      // Bits after the last byte must be zero.
      {"trailing bits with two pads", "Zh==", std::nullopt},
      {"trailing bits with one pad", "Zm9=", std::nullopt},
      // Characters outside the alphabet.
      {"url-safe minus", "Zm-v", std::nullopt},
      {"url-safe underscore", "Zm_v", std::nullopt},
      {"space between groups", "Zm9v Zm9v", std::nullopt},
      {"line break", "Zm9v\nZm9v", std::nullopt},
      {"trailing newline", "Zm9vYmFy\n", std::nullopt},
      {"leading space", " Zm9vYmF", std::nullopt},
      {"tab", "Zm9\tv", std::nullopt},
      {"nul byte", std::string("Zm\0v", 4), std::nullopt},
      {"high byte", "Zm9\xc3", std::nullopt},
      {"non-ascii letter", "Z\xc3\xa9v", std::nullopt},
      {"period", "Zm9.", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(base64Decode(c.text), c.expected);
  }
}

TEST(Base64Encode, GivesPaddedStandardText) {
  EXPECT_EQ(base64Encode({}), "");
  EXPECT_EQ(base64Encode(bytesOf("f")), "Zg==");
  EXPECT_EQ(base64Encode(bytesOf("fo")), "Zm8=");
  EXPECT_EQ(base64Encode(bytesOf("foobar")), "Zm9vYmFy");
  EXPECT_EQ(base64Encode({0xfb, 0xff, 0xbf}), "+/+/");
}

TEST(Base64, EveryByteStringSurvivesARoundTrip) {
  std::mt19937 gen(12345);
  // Lengths 0 to 199 take in the three possible remainders modulo 3, hence no pad, one pad and two
  // pads. The fixed seed makes a failing length repeatable.
  for (size_t n = 0; n < 200; ++n) {
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(gen());
    std::string text = base64Encode(bytes);
    ASSERT_EQ(text.size() % 4, 0u);
    ASSERT_EQ(base64Decode(text), bytes) << "length " << n;
  }
}

TEST(Base64Decode, ABadCharacterAnywhereInALongTextRefusesAll) {
  std::vector<uint8_t> bytes(300000, 0x5a);
  std::string text = base64Encode(bytes);
  ASSERT_EQ(base64Decode(text), bytes);
  // 300000 bytes divide by 3, so the text is 400000 characters without padding. The three places,
  // 0, 200000 and 399997, therefore hit data characters.
  for (size_t at : {size_t{0}, text.size() / 2, text.size() - 3}) {
    std::string bad = text;
    bad[at] = '*';
    EXPECT_EQ(base64Decode(bad), std::nullopt) << "at " << at;
  }
}

}  // namespace
}  // namespace rr
