#include "ZeroedBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace gascalc {

std::shared_ptr<unsigned char[]> ZeroedBlock(std::size_t bytes) {
  if (bytes == 0 || bytes % kLargePageBytes != 0) {
    void* const memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (!memory) throw std::bad_alloc();
    return {static_cast<unsigned char*>(memory), [](unsigned char* block) { std::free(block); }};
  }
  // One large page more than asked for, so that a boundary falls inside it;
  // what lies before and after the aligned block goes back at once.
  const std::size_t mapped = bytes + kLargePageBytes;
  void* const memory =
      mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(memory);
  const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  if (aligned > start) munmap(memory, aligned - start);
  if (const std::uintptr_t tail = start + mapped - (aligned + bytes); tail > 0) {
    munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  }
  auto* const block = reinterpret_cast<unsigned char*>(aligned);
  // Only advice: without large pages the block is made of small ones.
  madvise(block, bytes, MADV_HUGEPAGE);
  return {block, [bytes](unsigned char* mappedBlock) { munmap(mappedBlock, bytes); }};
}

}  // namespace gascalc
