#include "Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace gascalc {
namespace {

std::string Encode(std::string_view utf8) {
  std::string out;
  EXPECT_FALSE(AppendEncodedCp1251(out, utf8).has_value()) << utf8;
  return out;
}

TEST(Cp1251, EveryByteComesBackAsItself) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  EXPECT_EQ(Encode(DecodeCp1251(bytes)), bytes);
}

TEST(Cp1251, KnownCharacters) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  const Case cases[] = {
      {"№", "\xB9"},
      {"Ё", "\xA8"},
      {"ё", "\xB8"},
      {"А", "\xC0"},
      {"я", "\xFF"},
      {"€", "\x88"},
      {"\u0098", "\x98"},
      {"«»", "\xAB\xBB"},
      {"—", "\x97"},
      {"Pн, МПа", "P\xED, \xCC\xCF\xE0"},
      {"б/у сталь", "\xE1/\xF3 \xF1\xF2\xE0\xEB\xFC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(DecodeCp1251(c.bytes), c.utf8) << c.utf8;
  }
}

TEST(Cp1251, NamesTheFirstCharacterItCannotHold) {
  struct Case {
    std::string utf8;
    std::size_t offset;
    std::string text;
    char32_t codePoint;
    std::string before;
  };
  const Case cases[] = {
      {"ок ✓ да", 5, "✓", U'\u2713', "\xEE\xEA "}, {"Ä", 0, "Ä", U'\u00C4', ""},
      {"a😀", 1, "😀", U'\U0001F600', "a"},          {"ab\xFF", 2, "\\xFF", U'\uFFFD', "ab"},
      {"\xD0", 0, "\\xD0", U'\uFFFD', ""},          // cut short
      {"\xC0\x80", 0, "\\xC0", U'\uFFFD', ""},      // overlong
      {"\xED\xA0\x80", 0, "\\xED", U'\uFFFD', ""},  // a surrogate
  };
  for (const auto& c : cases) {
    std::string out;
    const auto bad = AppendEncodedCp1251(out, c.utf8);
    ASSERT_TRUE(bad.has_value()) << c.utf8;
    EXPECT_EQ(bad->offset, c.offset) << c.utf8;
    EXPECT_EQ(bad->text, c.text) << c.utf8;
    EXPECT_EQ(bad->codePoint, c.codePoint) << c.utf8;
    EXPECT_EQ(out, c.before) << c.utf8;
  }
}

}  // namespace
}  // namespace gascalc
