// How messages quote texts from outside: bounded, and nothing invisible.
#include <gtest/gtest.h>

#include <string>

#include "VisibleText.h"

namespace gascalc {
namespace {

// The texts are std::string because one of them contains a NUL, which would end a plain C string.
struct Case {
  const char* what;
  std::string text;
  std::string shown;
};

TEST(VisibleTextTest, ShowsEveryCharacterOrItsEscape) {
  const std::string sixty(60, 'a');
  const Case cases[] = {
      {"plain Cyrillic", "Поселок Заречный", "Поселок Заречный"},
      {"terminal escape sequence", "\x1b]0;title\x07\x1b[2J", "\\x1B]0;title\\x07\\x1B[2J"},
      {"NUL does not cut the text", std::string("4\0x", 3), "4\\x00x"},
      {"tab, CR and DEL", "a\tb\rc\x7f", "a\\x09b\\x0Dc\\x7F"},
      {"C1 control, unlike a stray byte",
       "\xc2\x9b"
       "1m\x9b",
       "\\u009B1m\\x9B"},
      {"invisible past U+FFFF", "a\U000E0001b", "a\\U000E0001b"},
      {"zero width and bidi override", "a\u200bb\u202ec\ufeff", "a\\u200Bb\\u202Ec\\uFEFF"},
      {"bytes that are no UTF-8", "\xc8\xe2\xe0\xed", "\\xC8\\xE2\\xE0\\xED"},
      {"overlong and surrogate forms", "\xc0\xaf\xed\xa0\x80", "\\xC0\\xAF\\xED\\xA0\\x80"},
      {"a sequence cut short", "ab\xd0", "ab\\xD0"},
      {"exactly sixty characters", sixty, sixty},
      {"sixty-one characters", sixty + "b", sixty + "…"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisibleText(c.text), c.shown) << c.what;
    // A text printed whole is escaped the same way and never cut.
    if (c.text != sixty + "b") {
      EXPECT_EQ(VisibleWholeText(c.text), c.shown) << c.what;
    }
  }
  EXPECT_EQ(VisibleWholeText(sixty + "b\x08"), sixty + "b\\x08");
  std::string cyrillic;
  // The limit counts characters, not bytes: 70 letters of two bytes each are cut to 60 letters,
  // not 30.
  for (int i = 0; i < 70; ++i) cyrillic += "ж";
  std::string cut;
  for (int i = 0; i < 60; ++i) cut += "ж";
  EXPECT_EQ(VisibleText(cyrillic), cut + "…");
  EXPECT_EQ(Quoted("\x1b"), "«\\x1B»");
}

TEST(VisibleTextTest, AHugeTextGivesAShortQuote) {
  const std::string huge(5'000'000, '\x1b');
  const std::string shown = VisibleText(huge);
  // The limit applies before escaping: sixty source characters, each grown to the four of \x1B,
  // make 240 bytes plus the ellipsis.
  EXPECT_EQ(shown.size(), 60 * 4 + std::string("…").size());
}

}  // namespace
}  // namespace gascalc
