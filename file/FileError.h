#pragma once

#include <stdexcept>
#include <string>

namespace gascalc {

// A file that could not be read or written. The message is Russian, names the
// file and says why: the system's reason, or the line that fails the checks.
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace gascalc
