// libFuzzer entry for the calculation-file reader: bash scripts/fuzz.sh
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DtxtReaderProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gascalc::CheckDtxtReader(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
