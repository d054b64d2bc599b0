#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gascalc {

// Windows-1251, the single-byte code page of calculation files. Every byte
// decodes: 0x98, which the code page leaves undefined, becomes U+0098 and
// encodes back to 0x98, so text read from a file is always written back
// byte for byte.

// Appends the UTF-8 form of the bytes to out.
void AppendDecodedCp1251(std::string& out, std::string_view bytes);
std::string DecodeCp1251(std::string_view bytes);

// A character of a text that has no Windows-1251 byte.
struct UnencodableChar {
  std::size_t offset;  // byte offset in the UTF-8 text
  std::string text;    // the character as UTF-8, or \xNN for a stray byte
  char32_t codePoint;  // U+FFFD for bytes that are not UTF-8
};

// Appends the Windows-1251 bytes of a UTF-8 text to out. Returns the first
// character that the code page cannot hold; out then holds the bytes before it.
std::optional<UnencodableChar> AppendEncodedCp1251(std::string& out, std::string_view utf8);

}  // namespace gascalc
