#include "VisibleText.h"

#include <cstdio>

#include "Utf8.h"

namespace gascalc {
namespace {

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

std::string Visible(std::string_view utf8, std::size_t most) {
  std::string out;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < utf8.size(); ++shown) {
    if (shown == most) return out + "…";
    const Utf8Char decoded = DecodeUtf8At(utf8, i);
    if (decoded.length == 0) {
      AppendEscape(out, "\\x%02X", static_cast<unsigned char>(utf8[i]));
      ++i;
      continue;
    }
    if (IsInvisible(decoded.code)) {
      // \xNN for the ASCII controls; \uNNNN, or \UNNNNNNNN past U+FFFF, for
      // the rest, so that a C1 control never looks like a stray byte.
      const char* format = decoded.code < 0x80      ? "\\x%02X"
                           : decoded.code <= 0xFFFF ? "\\u%04X"
                                                    : "\\U%08X";
      AppendEscape(out, format, static_cast<unsigned>(decoded.code));
    } else {
      out.append(utf8.substr(i, decoded.length));
    }
    i += decoded.length;
  }
  return out;
}

}  // namespace

std::string VisibleText(std::string_view utf8) {
  return Visible(utf8, kQuotedChars);
}

std::string VisibleWholeText(std::string_view utf8) {
  // Most texts are printable ASCII, which shows as it stands.
  bool plain = true;
  for (const char c : utf8) plain = plain && c >= 0x20 && c < 0x7F;
  return plain ? std::string(utf8) : Visible(utf8, std::string_view::npos);
}

std::string Quoted(std::string_view utf8) {
  return "«" + VisibleText(utf8) + "»";
}

}  // namespace gascalc
