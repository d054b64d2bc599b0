/*
 * Locates test files under the folder given by GASCALC_TEST_DATA and reads them as unchanged
 * bytes.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#ifndef GASCALC_TEST_DATA
#error "GASCALC_TEST_DATA must name the tests/data folder"
#endif

namespace gascalc::testing {

inline std::string TestDataPath(const std::string& name) {
  return std::string(GASCALC_TEST_DATA) + "/" + name;
}

// A file that cannot be opened gives an empty string, not an error.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace gascalc::testing
