#include "ZeroedBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace gascalc {
namespace {

// Blocks from this size on are mapped straight from the system: its memory
// is zero and takes room only where it is written.
constexpr std::size_t kMappedBytes = std::size_t{256} << 10;

void* Map(std::size_t bytes) {
  void* const memory =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  return memory;
}

std::shared_ptr<unsigned char[]> Mapped(void* memory, std::size_t bytes) {
  return {static_cast<unsigned char*>(memory),
          [bytes](unsigned char* block) { munmap(block, bytes); }};
}

}  // namespace

std::shared_ptr<unsigned char[]> ZeroedBlock(std::size_t bytes) {
  if (bytes < kMappedBytes) {
    // calloc clears only memory that it had handed out before.
    void* const memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (!memory) throw std::bad_alloc();
    return {static_cast<unsigned char*>(memory), [](unsigned char* block) { std::free(block); }};
  }
  if (bytes % kLargePageBytes != 0) return Mapped(Map(bytes), bytes);
  // One large page more than asked for, so that a boundary falls inside it;
  // what lies before and after the aligned block goes back at once.
  const std::size_t mapped = bytes + kLargePageBytes;
  void* const memory = Map(mapped);
  const auto start = reinterpret_cast<std::uintptr_t>(memory);
  const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  if (aligned > start) munmap(memory, aligned - start);
  if (const std::uintptr_t tail = start + mapped - (aligned + bytes); tail > 0) {
    munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  }
  void* const block = reinterpret_cast<void*>(aligned);
  // Only advice: without large pages the block is made of small ones.
  madvise(block, bytes, MADV_HUGEPAGE);
  return Mapped(block, bytes);
}

}  // namespace gascalc
