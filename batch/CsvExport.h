#pragma once

#include <string>

#include "CalcTable.h"

namespace gascalc {

// The table as UTF-8 CSV for a spreadsheet with Russian settings: a byte-order
// mark, ";" between fields, CR LF after each line, the header row first and
// one line per data row. Blank markers become empty fields; a field holding
// ";", a quote or a line break is quoted.
std::string TableToCsv(const CalcTable& table);

}  // namespace gascalc
