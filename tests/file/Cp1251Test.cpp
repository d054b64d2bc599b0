/*
 * Checks the conversion between UTF-8 and Windows-1251 in both directions, and the replacement of
 * characters the code page lacks. Encoding appends to a caller's string and returns nothing on
 * success, or a description of the first character it could not write. The substitution tests
 * build on this: replaced text must encode without an error, and a search through a header and
 * table must list what would need replacing.
 */
#include "Cp1251.h"
#include "Cp1251Substitutes.h"

#include <gtest/gtest.h>

#include <string>

namespace gascalc {
namespace {

// For inputs expected to encode. A failure is reported without stopping the test, and whatever was
// appended is still returned for comparison.
std::string Encode(std::string_view utf8) {
  std::string out;
  EXPECT_FALSE(AppendEncodedCp1251(out, utf8).has_value()) << utf8;
  return out;
}

TEST(Cp1251, EveryByteComesBackAsItself) {
  std::string bytes;
  // The counter is an int because a char could never reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  EXPECT_EQ(Encode(DecodeCp1251(bytes)), bytes);
}

TEST(Cp1251, KnownCharacters) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  // A hex escape takes in every hex digit that follows it, so a new row with a digit or a letter
  // from a to f right after an escape needs its literal split.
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
  // Offsets count UTF-8 bytes, not characters: in the first row two Cyrillic letters take 4 bytes
  // and the space 1, so ✓ is at 5, while the output before it is only 3 bytes. A malformed byte is
  // named by its escaped value, with U+FFFD as its code point.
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
    // Must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(bad.has_value()) << c.utf8;
    EXPECT_EQ(bad->offset, c.offset) << c.utf8;
    EXPECT_EQ(bad->text, c.text) << c.utf8;
    EXPECT_EQ(bad->codePoint, c.codePoint) << c.utf8;
    EXPECT_EQ(out, c.before) << c.utf8;
  }
}

// What a calculation read as UTF-8 holds that its file's code page cannot,
// and what each becomes when the user lets it be replaced.
TEST(Cp1251Substitutes, ReplaceWhatTheCodePageCannotHold) {
  struct Case {
    const char* text;
    const char* replaced;
  };
  const Case cases[] = {
      {"Газопровод Ø100 ул. Мира", "Газопровод d100 ул. Мира"},
      {"Q, м³/ч; S, м²", "Q, м3/ч; S, м2"},
      {"110×10,0 ⌀ ø", "110x10,0 d d"},
      {"−5 ≤ t ≥ 3", "-5 <= t >= 3"},
      {"Ölfeld 😀 €", "?lfeld ? €"},  // € is in the code page
      {"№ «кран» — 5 °C ±1", "№ «кран» — 5 °C ±1"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::string replaced = WithSubstitutes(c.text);
    EXPECT_EQ(replaced, c.replaced) << c.text;
    std::string bytes;
    EXPECT_FALSE(AppendEncodedCp1251(bytes, replaced)) << replaced;
  }
}

TEST(Cp1251Substitutes, FindsEachCharacterOnceInFileOrder) {
  CalcTable table;
  table.SetCell(ColMaterial, 1, "сталь Ø");
  table.SetCell(ColStartNode, 1, "Ø1");
  table.SetCell(ColEndNode, 1, "2²");
  const DtxtHeader header{.name = "Газопровод Ø100", .category = "1", .tieIn = "0,3"};
  // Ø stands in the name and in two cells but is listed once, so with ² there are two entries.
  const UnwritableCharacters all = FindUnwritableCharacters(header, table);
  ASSERT_EQ(all.found.size(), 2u);
  EXPECT_EQ(all.found[0].character, "Ø");
  EXPECT_EQ(all.found[0].replacement, "d");
  EXPECT_EQ(all.found[1].character, "²");  // column 2 comes before column 5
  EXPECT_FALSE(all.more);

  // With a limit of 1 the second distinct character is left out and shows only through the flag.
  const UnwritableCharacters one = FindUnwritableCharacters(header, table, 1);
  EXPECT_EQ(one.found.size(), 1u);
  EXPECT_TRUE(one.more);

  const DtxtHeader plain{.name = "Поселок", .category = "1", .tieIn = "0,3"};
  CalcTable writable;
  writable.SetCell(ColMaterial, 1, "сталь");
  EXPECT_TRUE(FindUnwritableCharacters(plain, writable).found.empty());
}

}  // namespace
}  // namespace gascalc
