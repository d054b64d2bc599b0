// libFuzzer entry for the batch's whole path: bash scripts/fuzz.sh batch
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "BatchPathProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gascalc::CheckBatchPath(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
