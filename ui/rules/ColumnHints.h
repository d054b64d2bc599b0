#pragma once

#include <string_view>

#include "CalcTypes.h"

namespace gascalc::ui {

// The hint panel 0 of the first status bar shows for a column; empty when
// the column has none in that category (the panel then keeps its text).
std::string_view ColumnHint(int col, NetworkCategory category);

// The hint the panel shows once a category is chosen; empty for None.
std::string_view CategoryHint(NetworkCategory category);

}  // namespace gascalc::ui
