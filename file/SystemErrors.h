#pragma once

#include <string>

namespace gascalc {

// The system's reason for a failed open, read or write (an errno value) in
// Russian, for the window and the batch alike: "на диске нет места". An
// unknown reason says so, with its number.
std::string SystemReason(int errorNumber);

// The system's own reason that a name is a folder where a file was wanted.
extern const int kIsDirectoryReason;

}  // namespace gascalc
