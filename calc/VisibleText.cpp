#include "VisibleText.h"

#include <cstdio>

namespace gascalc {
namespace {

// The code point of the UTF-8 sequence at text[i] and its length, or
// length 0 when the bytes there are no well-formed UTF-8.
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};

Decoded DecodeAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (i + length > text.size()) return {};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// Characters that show nothing, or move or reorder what follows.
bool IsInvisible(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x34F || c == 0x61C ||
         c == 0x115F || c == 0x1160 || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFB) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char escape[16];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

}  // namespace

std::string VisibleText(std::string_view utf8) {
  std::string out;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < utf8.size(); ++shown) {
    if (shown == kQuotedChars) return out + "…";
    const Decoded decoded = DecodeAt(utf8, i);
    if (decoded.length == 0) {
      AppendEscape(out, "\\x%02X", static_cast<unsigned char>(utf8[i]));
      ++i;
      continue;
    }
    if (IsInvisible(decoded.code)) {
      AppendEscape(out, decoded.code < 0x100 ? "\\x%02X" : "\\u%04X",
                   static_cast<unsigned>(decoded.code));
    } else {
      out.append(utf8.substr(i, decoded.length));
    }
    i += decoded.length;
  }
  return out;
}

std::string Quoted(std::string_view utf8) {
  return "«" + VisibleText(utf8) + "»";
}

}  // namespace gascalc
