#pragma once

#include <string_view>

namespace gascalc {

// What must hold for any bytes given to the batch's path (read, recalculate
// with and without the noise test, propagate, grow, write the file and the
// CSV, read the written file back): every step ends in a result or in the
// program's own error, no result is a non-finite number, the CSV has a line
// for every row, and the written file reads back to the same calculation.
// Aborts when that fails.
void CheckBatchPath(std::string_view bytes);

}  // namespace gascalc
