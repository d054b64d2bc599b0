#pragma once

#include <string>
#include <string_view>

namespace gascalc::testing {

// The tests/data folder, and a file in it.
std::string TestDataFolder();
std::string TestDataPath(std::string_view name);

// A whole file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace gascalc::testing
