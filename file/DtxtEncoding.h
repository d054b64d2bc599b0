#pragma once

// How a file's bytes are told apart: Windows-1251, UTF-8 or UTF-16.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DtxtCodec.h"

namespace gascalc::dtxt {

// What a file's bytes look like read as UTF-8.
struct EncodingScan {
  long long multiByte = 0;   // well-formed sequences of two bytes or more
  long long strayBytes = 0;  // bytes that no well-formed sequence holds
  std::uint64_t firstStray = 0;
};

// Adds the bytes from offset `at` of a file to the scan; no character of
// them goes on past their end.
void ScanEncoding(std::string_view bytes, std::uint64_t at, EncodingScan& scan);

// The encoding the scanned bytes are read in; marked: they begin with
// UTF-8's byte-order mark.
TextEncoding EncodingOf(bool marked, const EncodingScan& scan);

// Whether the bytes are UTF-8 with something broken in it.
bool MostlyUtf8(const EncodingScan& scan);

// How much of a file's start LooksLikeUtf16 looks at.
inline constexpr std::size_t kUtf16Sample = 2 * (kMaxLineBytes + 64) * 2;

// Whether a file's start is UTF-16.
bool LooksLikeUtf16(std::string_view bytes);

}  // namespace gascalc::dtxt
