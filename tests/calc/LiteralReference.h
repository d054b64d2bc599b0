#pragma once

#include "CalcTable.h"

namespace gascalc::reference {

// The recalculation pass and the propagation worded step by step: a full
// propagation after every calculated row, cubic in the number of rows. Only
// for checking the product's pass against.
void PropagatePressures(CalcTable& table);
void RecalcTable(CalcTable& table, const PassSettings& settings);

}  // namespace gascalc::reference
