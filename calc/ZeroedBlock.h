#pragma once

#include <cstddef>
#include <memory>

namespace gascalc {

// The size of the system's large memory pages where it has them: a block of
// this size takes one page-table entry instead of hundreds, and the memory
// is made ready in one step instead of one per small page.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// A block of `bytes` bytes, all zero, for a table's cells. It comes fresh
// from the system, which hands out zeroed memory, so it is not cleared a
// second time. A block of a whole number of large pages is put on a large
// page's boundary and asks the system for large pages, where it has them.
// Throws std::bad_alloc when there is no memory.
std::shared_ptr<unsigned char[]> ZeroedBlock(std::size_t bytes);

}  // namespace gascalc
