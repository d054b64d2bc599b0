#include "Cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "Utf8.h"

namespace gascalc {
namespace {

// Characters of the bytes 0x80..0xFF. Bytes below 0x80 are ASCII.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98 (undefined: U+0098)
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// The same table turned round, sorted by character, for encoding.
using CharByte = std::pair<char16_t, unsigned char>;
const std::array<CharByte, 128>& ByteOfChar() {
  static const std::array<CharByte, 128> table = [] {
    std::array<CharByte, 128> pairs{};
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
      pairs[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }();
  return table;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::optional<unsigned char> ByteFor(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c >= 0x0410 && c <= 0x044F) return static_cast<unsigned char>(0xC0 + (c - 0x0410));
  if (c > 0xFFFF) return std::nullopt;
  const auto& table = ByteOfChar();
  const auto found = std::lower_bound(table.begin(), table.end(), CharByte{char16_t(c), 0});
  if (found == table.end() || found->first != c) return std::nullopt;
  return found->second;
}

// The length of the ASCII run that starts at from.
std::size_t AsciiRun(std::string_view bytes, std::size_t from) {
  std::size_t end = from;
  while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) ++end;
  return end - from;
}

}  // namespace

void AppendDecodedCp1251(std::string& out, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (const std::size_t run = AsciiRun(bytes, i); run > 0) {
      out.append(bytes, i, run);
      i += run;
      continue;
    }
    AppendUtf8(out, kHighHalf[static_cast<unsigned char>(bytes[i]) - 0x80]);
    ++i;
  }
}

std::string DecodeCp1251(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendDecodedCp1251(out, bytes);
  return out;
}

std::optional<UnencodableChar> AppendEncodedCp1251(std::string& out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    if (const std::size_t run = AsciiRun(utf8, i); run > 0) {
      out.append(utf8, i, run);
      i += run;
      continue;
    }
    const auto [c, length] = DecodeUtf8At(utf8, i);
    if (length == 0) {
      char stray[8];
      std::snprintf(stray, sizeof stray, "\\x%02X", static_cast<unsigned char>(utf8[i]));
      return UnencodableChar{i, stray, U'\uFFFD'};
    }
    const auto byte = ByteFor(c);
    if (!byte) return UnencodableChar{i, std::string(utf8.substr(i, length)), c};
    out.push_back(static_cast<char>(*byte));
    i += length;
  }
  return std::nullopt;
}

}  // namespace gascalc
