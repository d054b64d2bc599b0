#pragma once

#include <string>
#include <vector>

#include "SchemeLayout.h"

namespace gascalc::testing {

// What a drawing of the scheme must hold to be read right, checked on the
// layout alone: labels apart, nothing through a label, one line per segment
// joined to its nodes, no line over another, trees left to right and one
// below the other, everything inside, page cuts clear of labels and circles;
// a folded line leaving its band to the right and going on from the next
// band's left edge, under one letter of its own on both sides.
// Returns the first few rules broken, in words; empty when all hold. Fast
// enough for tens of thousands of segments.
std::vector<std::string> SchemeFaults(const SchemeInput& input, const SchemeLayout& layout,
                                      const MeasureText& measure);

}  // namespace gascalc::testing
