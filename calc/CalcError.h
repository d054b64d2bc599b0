#pragma once

#include <stdexcept>
#include <string>

namespace gascalc {

// The one error type of the calculation core. The message is Russian and ready
// to be shown to the user; row and column say which cell caused it when a cell
// did (0 when no cell is to blame).
class CalcError : public std::runtime_error {
 public:
  explicit CalcError(const std::string& message, int row = 0, int col = 0)
      : std::runtime_error(message), row_(row), col_(col) {}

  int Row() const { return row_; }
  int Col() const { return col_; }

 private:
  int row_;
  int col_;
};

}  // namespace gascalc
