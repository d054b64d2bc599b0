#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace gascalc {

// One step of writing a file over its old text.
struct WriteStep {
  enum class Kind { Write, Truncate, Sync };
  Kind kind;
  std::uint64_t offset;    // where a write goes, or the size a truncation leaves
  std::string_view bytes;  // what a write writes
};

// The steps that write bytes over a file in place, in their order. The first
// byte turns into a zero byte, on the disk, before anything else changes,
// and gets its own value back only once the rest is written, cut to size and
// on the disk. A write cut short at any point (a kill, a full disk, a power
// cut) therefore leaves a file whose first line holds a zero byte, which the
// reader refuses, and never new text over an old tail that loads in silence.
std::vector<WriteStep> InPlaceWritePlan(std::string_view bytes);

// Whether a file system that cannot reserve space ahead has room to write
// newSize bytes over a file that takes allocatedBytes on it now, with
// freeBytes free in blocks of blockSize; a margin covers the blocks that
// map the file's own blocks.
bool RoomToWriteInPlace(std::uint64_t newSize, std::uint64_t allocatedBytes,
                        std::uint64_t freeBytes, std::uint64_t blockSize);

}  // namespace gascalc
