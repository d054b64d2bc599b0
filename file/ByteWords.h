#pragma once

// Eight bytes at once, for the loops that look for line ends and for bytes
// past ASCII.
#include <bit>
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

}  // namespace gascalc::dtxt
