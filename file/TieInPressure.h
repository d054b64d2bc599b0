#pragma once

#include <optional>
#include <string>

#include "CalcTable.h"
#include "DtxtCodec.h"

namespace gascalc {

// A file holds the tie-in pressure twice: on its third line, as the tie-in
// edit showed it, and as the start pressure of row 1, which is what every
// pass starts from. They agree in any file the program wrote after typing;
// where they do not, the cell decides, as it does in the window once the
// file is loaded.

// The tie-in pressure text the calculation is worked out from: row 1's start
// pressure, or the header's text where row 1 holds none.
std::string TieInInForce(const DtxtHeader& header, const CalcTable& table);

// The same with the unit of the file's category ("0,6 МПа").
std::string TieInInForceWithUnit(const DtxtHeader& header, const CalcTable& table);

// Whether the header's tie-in pressure and row 1's start pressure are two
// different pressures: as numbers where both are numbers, as texts where
// either is not. An empty one disagrees with nothing.
bool TieInDisagrees(const DtxtHeader& header, const CalcTable& table);

// What a load says about such a file, naming it by `file` (already quoted),
// or nothing when the two agree.
std::optional<std::string> TieInDisagreementMessage(const std::string& file,
                                                    const DtxtHeader& header,
                                                    const CalcTable& table);

}  // namespace gascalc
