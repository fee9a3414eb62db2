// Numbers as text: the charconv of the standard library and the printf/strtod fallback that a
// library without floating-point charconv uses give the same texts and read the same numbers.
#include "platform/core/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace rr {
namespace {

struct TextCase {
  double value;
  const char* text;
};

TEST(FloatText, ShortestTextOfDoubles) {
  // The shorter of the plain and the exponent form wins, and a tie goes to the plain one: 1e6 is
  // written "1e+06" because "1000000" is longer, while 1200000 stays plain because "1.2e+06" has
  // seven characters too. Negative zero keeps its sign.
  const std::vector<TextCase> cases = {
      {0, "0"},          {-0.0, "-0"},        {1, "1"},           {2.9, "2.9"},
      {0.5, "0.5"},      {-0.1, "-0.1"},      {100, "100"},       {1e21, "1e+21"},
      {123456, "123456"}, {1e-7, "1e-07"},    {0.001, "0.001"},   {1.5e-5, "1.5e-05"},
      {1e100, "1e+100"}, {0.3, "0.3"},        {1.0 / 3, "0.3333333333333333"},
      {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"},
      {1200, "1200"},    {12e5, "1200000"},   {1e6, "1e+06"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortestText(c.value), c.text) << c.text;
    EXPECT_EQ(shortestTextByPrintf(c.value), c.text) << c.text;
  }
}

TEST(FloatText, ShortestTextOfFloats) {
  // Shortest here means just enough digits to tell a float from its neighbours, so 0.1f gives
  // "0.1". Widened to double first, the same value would need many more digits.
  const std::vector<std::pair<float, const char*>> cases = {
      {0.1f, "0.1"},   {5.0f, "5"},         {36.0f, "36"},     {0.025f, "0.025"},
      {-700.0f, "-700"}, {1e-45f, "1e-45"}, {3.4028235e38f, "3.4028235e+38"},
      {16777216.0f, "16777216"}, {1e10f, "1e+10"}, {0.333333343f, "0.33333334"},
      // Plain texts of whole numbers give their own digits, not the shortest ones padded.
      {-250697536.0f, "-250697536"}, {123456792.0f, "123456792"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(shortestText(value), text) << text;
    EXPECT_EQ(shortestTextByPrintf(value), text) << text;
  }
}

// Random bit patterns over the whole range, and values near the round numbers that a game uses.
TEST(FloatText, FallbackAgreesWithCharconvOnManyValues) {
  // A fixed seed makes the sequence the same in each run, so a failing value can be reproduced
  // from the printed bits.
  std::mt19937_64 bits(20240307);
  for (int i = 0; i < 20000; ++i) {
    uint64_t b = bits();
    double d;
    std::memcpy(&d, &b, sizeof d);
    // The cast keeps 32 bits taken from the middle of the draw, bits 17 to 48, as the float's
    // pattern.
    uint32_t b32 = static_cast<uint32_t>(b >> 17);
    float f;
    std::memcpy(&f, &b32, sizeof f);
    // Random patterns include infinities and NaNs, which are skipped.
    if (std::isfinite(d)) {
      ASSERT_EQ(shortestTextByPrintf(d), shortestText(d)) << b;
    }
    if (std::isfinite(f)) {
      ASSERT_EQ(shortestTextByPrintf(f), shortestText(f)) << b32;
    }
    // Thousandths from -100 to 100: a remainder of 97100 gives (97100 - 100000) / 1000 = -2.9. The
    // cast to a signed type must come before the subtraction, or small remainders would wrap to
    // huge values.
    const double near = static_cast<double>(static_cast<int64_t>(b % 200001) - 100000) / 1000;
    ASSERT_EQ(shortestTextByPrintf(near), shortestText(near)) << near;
    ASSERT_EQ(shortestTextByPrintf(static_cast<float>(near)),
              shortestText(static_cast<float>(near)))
        << near;
  }
}

struct ReadCase {
  const char* text;
  bool ok;
  double value;
};

TEST(FloatText, ReadNumberTakesWholeDecimalsOnly) {
  // Several rejected texts, such as "+1", " 1" and "0x10", are ones that plain strtod accepts, so
  // the fallback has to refuse them itself. Too large a number fails, while the subnormal 1e-310
  // is read.
  const std::vector<ReadCase> cases = {
      {"1", true, 1},           {"-2.5", true, -2.5},     {"0.025", true, 0.025},
      {"1e3", true, 1000},      {"1E-2", true, 0.01},     {".5", true, 0.5},
      {"5.", true, 5},          {"1e-310", true, 1e-310}, {"", false, 0},
      {"+1", false, 0},         {" 1", false, 0},         {"1 ", false, 0},
      {"0x10", false, 0},       {"-0x1p3", false, 0},     {"1.5x", false, 0},
      {"1e400", false, 0},      {"-1e400", false, 0},     {"e5", false, 0},
      {"-", false, 0},          {".", false, 0},
  };
  for (const auto& c : cases) {
    for (bool fallback : {false, true}) {
      // A marker that no case contains: a failed read must leave the output as it was, so 77 has
      // to survive.
      double d = 77;
      const bool ok = fallback ? readNumberByStrtod(c.text, d) : readNumber(c.text, d);
      EXPECT_EQ(ok, c.ok) << '"' << c.text << "\" fallback " << fallback;
      EXPECT_EQ(d, c.ok ? c.value : 77) << '"' << c.text << "\" fallback " << fallback;
    }
  }
  // Floats have their own range.
  for (bool fallback : {false, true}) {
    float f = 7;
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the float overload must
    // reject it and leave 7 in place.
    EXPECT_FALSE(fallback ? readNumberByStrtod("1e39", f) : readNumber("1e39", f));
    EXPECT_EQ(f, 7);
    EXPECT_TRUE(fallback ? readNumberByStrtod("0.1", f) : readNumber("0.1", f));
    EXPECT_EQ(f, 0.1f);
  }
}

// Whatever text the one side writes, both read back as the same number.
TEST(FloatText, TextsReadBackAsTheirNumbers) {
  std::mt19937_64 bits(99);
  for (int i = 0; i < 5000; ++i) {
    uint64_t b = bits();
    double d;
    std::memcpy(&d, &b, sizeof d);
    if (!std::isfinite(d)) continue;
    const std::string text = shortestText(d);
    double viaCharconv = 0, viaStrtod = 0;
    ASSERT_TRUE(readNumber(text, viaCharconv)) << text;
    ASSERT_TRUE(readNumberByStrtod(text, viaStrtod)) << text;
    // Exact equality is intended, as the shortest text must still identify one double and not
    // merely a close one.
    ASSERT_EQ(viaCharconv, d) << text;
    ASSERT_EQ(viaStrtod, d) << text;
  }
}

}  // namespace
}  // namespace rr
