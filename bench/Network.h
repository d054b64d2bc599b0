#pragma once

#include "CalcTable.h"

namespace gascalc::bench {

// A complete high-pressure network of the given number of rows with the tie-in
// pressure 0,6: every row starts at a node handed out earlier (node 1 or the
// end of an earlier row), as the start-node picker allows, with assorted
// flows, lengths, materials and diameters. The same every time.
CalcTable MakeNetwork(int rows);

}  // namespace gascalc::bench
