#include "Numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace gascalc {
namespace {

struct ReadCase {
  std::string text;
  double expected;
};

TEST(ReadNumber, ReadsDecimalCommaTexts) {
  const std::string manyDigits(400, '9');
  const ReadCase cases[] = {
      {"0", 0.0},
      {"12", 12.0},
      {"0,5", 0.5},
      {",5", 0.5},
      {"5,", 5.0},
      {",", 0.0},
      {"0,0", 0.0},
      {"0,", 0.0},
      {" 7,25 ", 7.25},
      {"\t3\t", 3.0},
      {"007", 7.0},
      {"0,1", 0.1},
      {"17,6", 17.6},
      {"123456789,125", 123456789.125},
      {manyDigits, std::numeric_limits<double>::infinity()},
      {"0," + std::string(400, '0') + "1", 0.0},
  };
  for (const auto& c : cases) {
    const auto value = ReadNumber(c.text);
    ASSERT_TRUE(value.has_value()) << "«" << c.text << "»";
    EXPECT_EQ(*value, c.expected) << "«" << c.text << "»";
  }
}

// Short and long texts alike read as the correctly rounded value of their
// digits, checked against the standard conversion.
TEST(ReadNumber, MatchesTheStandardConversionOnRandomTexts) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 200000; ++trial) {
    std::string text;
    const int length = std::uniform_int_distribution<int>(1, 22)(rng);
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>('0' + rng() % 10));
    const int comma = std::uniform_int_distribution<int>(-1, length)(rng);
    if (comma >= 0) text.insert(text.begin() + comma, ',');
    std::string standard = text;
    for (char& c : standard) c = c == ',' ? '.' : c;
    if (standard.front() == '.') standard.insert(standard.begin(), '0');
    if (standard.back() == '.') standard.push_back('0');
    double expected = 0;
    std::from_chars(standard.data(), standard.data() + standard.size(), expected);
    const auto value = ReadNumber(text);
    ASSERT_TRUE(value.has_value()) << text;
    ASSERT_EQ(*value, expected) << text;
  }
}

TEST(ReadNumber, RefusesEverythingElse) {
  for (const char* text : {"", " ", "  ", "abc", "1,2,3", ",,", "1.5", ".5", "-1", "+1", "1e5",
                           "1 000", "1,5 м", "нет давления", "шум", "0x10", "inf", "nan", "١"}) {
    EXPECT_FALSE(ReadNumber(text).has_value()) << "«" << text << "»";
  }
}

struct FormatCase {
  double value;
  const char* expected;
};

TEST(FormatFixed2, RoundsHalfAwayFromZeroOnTheBinaryValue) {
  const FormatCase cases[] = {
      {0.0, "0,00"},
      {-0.0, "0,00"},
      {950.0, "950,00"},
      {0.52, "0,52"},
      {0.125, "0,13"},  // exact ties go away from zero
      {0.375, "0,38"},
      {0.625, "0,63"},
      {1000.875, "1000,88"},
      {-0.125, "-0,13"},
      {-1000.875, "-1000,88"},
      {2.5, "2,50"},
      {0.005, "0,01"},  // stored slightly above 0,005
      {1.005, "1,00"},  // stored slightly below 1,005
      {0.145, "0,14"},
      {2.675, "2,67"},
      {0.995, "0,99"},
      {9.995, "9,99"},
      {-0.004, "0,00"},  // never "-0,00"
      {-0.00499, "0,00"},
      {-0.005, "-0,01"},
      {123456.789, "123456,79"},
      {1e20, "100000000000000000000,00"},
      {9.995 + 0.005, "10,00"},
      {99.875, "99,88"},
      {999.995, "1000,00"},  // stored just above the tie
      {-9.875, "-9,88"},
      {0x1p46 + 0.125, "70368744177664,13"},   // ties where doubles are 1/128 apart
      {0x1p49 + 0.125, "562949953421312,13"},  // and where they are 1/8 apart
      {-(0x1p49 + 0.375), "-562949953421312,38"},
      {0x1p49 + 0.25, "562949953421312,25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed2(c.value), c.expected) << c.value;
  }
}

// The refined method's results: MPa with four decimals, Pa with one, rounded
// as the two-decimal texts are.
TEST(FormatHalfAway, FourAndOneDecimals) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {0.27715, 4, "0,2772"},  // stored slightly above the tie
      {0.03125, 4, "0,0313"},  // an exact tie goes away from zero
      {0.15625, 4, "0,1563"},  // where the standard conversion would go to even
      {-0.03125, 4, "-0,0313"},
      {-0.00004, 4, "0,0000"},   // never "-0,0000"
      {-0.00005, 4, "-0,0001"},  // stored slightly below -0,00005
      {0.99995, 4, "1,0000"},    // stored slightly above the tie
      {2609.25, 1, "2609,3"},    // an exact tie
      {2609.75, 1, "2609,8"},
      {-0.04, 1, "0,0"},
      {-0.25, 1, "-0,3"},
      {3000.0, 1, "3000,0"},
      {0x1p50 + 0.25, 1, "1125899906842624,3"},
      {1e20, 4, "100000000000000000000,0000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatHalfAway(c.value, c.decimals), c.expected) << c.value << ", " << c.decimals;
  }
}

// The pass formats its results the quick way where it can: the text must be
// FormatHalfAway's to the byte, and the number it carries the one ReadNumber
// reads from that text, on ties, on the doubles beside them, on every scale
// up to where the quick way gives up, and on random values.
TEST(FormatHalfAwayQuickly, MakesFormatHalfAwaysTextAndItsNumber) {
  std::vector<std::pair<double, int>> values;  // value, decimals
  std::mt19937_64 rng(42);
  for (int decimals = 1; decimals <= 6; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    for (const double value :
         {0.0, 0.125, 0.375, 2.5, 1.005, 0.995, 2.675, 0.03125, 0.15625, 2609.25, 999.995, 1e-300,
          std::numeric_limits<double>::denorm_min(), 0x1p46 + 0.125, 0x1p49 + 0.375}) {
      values.emplace_back(value, decimals);
    }
    // Exact ties k + 1/2 of the last decimal, and the doubles on each side.
    for (const double tie : {0.5, 12.5, 1234.5, 999999.5, 0x1p40 + 0.5}) {
      const double value = tie / scale;
      for (const double near : {std::nextafter(value, 0.0), value, std::nextafter(value, 1e300)}) {
        values.emplace_back(near, decimals);
      }
    }
    // Where the quick way stops, on both sides.
    const double last = 0x1p50 / scale;
    for (const double near : {std::nextafter(last, 0.0), last}) values.emplace_back(near, decimals);
    for (int i = 0; i < 20000; ++i) {
      const double magnitude = std::pow(10.0, static_cast<int>(rng() % 16) - 6);
      values.emplace_back(std::uniform_real_distribution<double>(0, magnitude)(rng), decimals);
    }
  }
  int quick = 0;
  for (const auto& [value, decimals] : values) {
    const auto text = FormatHalfAwayQuickly(value, decimals);
    if (value * std::pow(10.0, decimals) < 0x1p50) {
      ASSERT_TRUE(text) << value << ", " << decimals;
    }
    if (!text) continue;
    ++quick;
    ASSERT_EQ(text->Text(), FormatHalfAway(value, decimals)) << value << ", " << decimals;
    ASSERT_EQ(text->value, ReadNumber(text->Text()).value()) << text->Text();
  }
  EXPECT_GT(quick, 100000);
  // Negative values and what is no number are left to FormatHalfAway.
  for (const double value : {-0.001, -1.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1e20}) {
    EXPECT_FALSE(FormatHalfAwayQuickly(value, 2)) << value;
  }
}

TEST(ReadInteger, ReadsWholeNumbersOnly) {
  EXPECT_EQ(ReadInteger("1"), 1);
  EXPECT_EQ(ReadInteger(" 12 "), 12);
  EXPECT_EQ(ReadInteger("1000000"), 1000000);
  for (const char* text : {"", " ", "-1", "1,0", "1.0", "x", "99999999999999999999"}) {
    EXPECT_FALSE(ReadInteger(text).has_value()) << "«" << text << "»";
  }
}

}  // namespace
}  // namespace gascalc
