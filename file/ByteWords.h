#pragma once

// Eight bytes at once, for the loops that look for line ends and for bytes
// past ASCII.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gascalc::dtxt {

// Eight bytes at once, the first in the lowest bits.
inline std::uint64_t WordAt(const char* bytes) {
  static_assert(std::endian::native == std::endian::little);
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

constexpr std::uint64_t Every(unsigned char byte) {
  return 0x0101010101010101u * byte;
}

// The high bit of each zero byte of a word, exact up to the first one.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
  return (word - Every(1)) & ~word & Every(0x80);
}

// Where the first CR or LF of data[from, to) stands; `to` when none does.
inline std::size_t FindLineEnd(const char* data, std::size_t from, std::size_t to) {
  for (; from + 8 <= to; from += 8) {
    const std::uint64_t word = WordAt(data + from);
    // Each mask is exact up to its first byte, so the lower of the two is.
    const std::uint64_t ends = ZeroBytes(word ^ Every('\r')) | ZeroBytes(word ^ Every('\n'));
    if (ends != 0) return from + static_cast<std::size_t>(std::countr_zero(ends) / 8);
  }
  while (from < to && data[from] != '\r' && data[from] != '\n') ++from;
  return from;
}

}  // namespace gascalc::dtxt
