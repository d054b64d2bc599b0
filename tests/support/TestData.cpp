#include "TestData.h"

#include <fstream>
#include <iterator>

namespace gascalc::testing {

std::string TestDataFolder() {
  return GASCALC_TEST_DATA;
}

std::string TestDataPath(std::string_view name) {
  return TestDataFolder() + "/" + std::string(name);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace gascalc::testing
