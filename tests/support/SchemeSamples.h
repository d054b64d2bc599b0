#pragma once

#include <cstdint>
#include <string_view>

#include "SchemeLayout.h"

namespace gascalc::testing {

// Schemes to lay out, the same for a seed every time: node numbers and
// segment order shuffled, labels Cyrillic, some empty, some too long for a
// label, some marked, of every material; in a random one the first root the
// source and a route from a root critical.

// A forest of `roots` trees and `segments` segments in all: bushes mixed
// with long straight runs.
SchemeInput RandomScheme(std::uint32_t seed, int segments, int roots = 1);
// Node i to node i + 1, in order.
SchemeInput ChainScheme(int segments);
// One node and `segments` segments out of it.
SchemeInput StarScheme(int segments);

// A measure that needs no font: 0.6 em per code point.
double CodePointWidth(std::string_view text);

}  // namespace gascalc::testing
