#pragma once

#include <string>

#include "CalcTable.h"
#include "DtxtCodec.h"

namespace gascalc {

// The calculation as UTF-8 CSV for a spreadsheet with Russian settings: a
// byte-order mark, ";" between fields, CR LF after each line. Three lines say
// which calculation it is (name, category, tie-in pressure with its unit),
// an empty line follows, then the header row and one line per data row: the
// grid's nine columns, then the segment's loss, its loss per length, the
// gas velocity and the inner diameter the calculation took, each titled with
// its unit and empty where the row does not calculate.
// Blank markers become empty fields; a field holding ";", a quote or a line
// break is quoted; a text a spreadsheet would run as a formula (beginning
// with "=", "+", "-", "@", a tab or a CR) gets a leading apostrophe.
// The figures are those of the method the settings name; a calculation by a
// method other than the program's says which in a line of its own.
std::string CalculationToCsv(const DtxtHeader& header, const CalcTable& table,
                             const CalculationSettings& settings = {});

}  // namespace gascalc
