#include "InPlaceWrite.h"

namespace gascalc {

std::vector<WriteStep> InPlaceWritePlan(std::string_view bytes) {
  using Kind = WriteStep::Kind;
  if (bytes.empty()) return {{Kind::Truncate, 0, {}}, {Kind::Sync, 0, {}}};
  static constexpr char kZero[1] = {'\0'};
  return {
      {Kind::Write, 0, std::string_view(kZero, 1)},
      {Kind::Sync, 0, {}},
      {Kind::Write, 1, bytes.substr(1)},
      {Kind::Truncate, bytes.size(), {}},
      {Kind::Sync, 0, {}},
      {Kind::Write, 0, bytes.substr(0, 1)},
      {Kind::Sync, 0, {}},
  };
}

bool RoomToWriteInPlace(std::uint64_t newSize, std::uint64_t allocatedBytes,
                        std::uint64_t freeBytes, std::uint64_t blockSize) {
  if (blockSize == 0) return false;
  const std::uint64_t needed = (newSize + blockSize - 1) / blockSize;
  const std::uint64_t held = allocatedBytes / blockSize;
  if (needed <= held) return true;
  const std::uint64_t added = needed - held;
  // A block of the file system maps at least blockSize / 4 blocks of a file;
  // counting one for every blockSize / 16, and one for each level above, is
  // ample.
  const std::uint64_t margin = added / (blockSize / 16 + 1) + 3;
  return (added + margin) <= freeBytes / blockSize;
}

}  // namespace gascalc
