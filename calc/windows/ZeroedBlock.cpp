#include "ZeroedBlock.h"

#include <cstdlib>
#include <new>

namespace gascalc {

// Large pages on Windows need a right that users are not given (to lock
// memory), so every block is of ordinary pages.
std::shared_ptr<unsigned char[]> ZeroedBlock(std::size_t bytes) {
  void* const memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (!memory) throw std::bad_alloc();
  return {static_cast<unsigned char*>(memory), [](unsigned char* block) { std::free(block); }};
}

}  // namespace gascalc
