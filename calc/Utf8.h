#pragma once

#include <cstddef>
#include <string_view>

namespace gascalc {

// One character of a UTF-8 text.
struct Utf8Char {
  char32_t code = 0;
  std::size_t length = 0;  // 0: the bytes there are no well-formed UTF-8
};

// Reads the character at text[i]. Well-formed sequences only: no overlong
// forms, no surrogates, nothing past U+10FFFF, no sequence cut short.
Utf8Char DecodeUtf8At(std::string_view text, std::size_t i);

}  // namespace gascalc
