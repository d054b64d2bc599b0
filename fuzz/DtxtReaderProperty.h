#pragma once

#include <string_view>

namespace gascalc {

// What must hold for any bytes given to the file reader: it returns a document
// or refuses with its own error, never anything else; and a document it
// returns saves and reads back to the same texts. Aborts when that fails.
void CheckDtxtReader(std::string_view bytes);

}  // namespace gascalc
