#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CalcTable.h"

namespace gascalc {

// A material text the calculation knows a roughness for: one of MaterialNames,
// compared as a whole text.
bool IsKnownMaterial(std::string_view text);

// The data rows whose material holds a value that is no known material, top
// to bottom. Such a row is calculated as a smooth pipe (roughness 0), which no
// real pipe is, so whoever reads the result must be told.
std::vector<int> RowsWithUnknownMaterial(const CalcTable& table);

// What the window shows and the batch says about those rows ("Материал трубы
// не из списка … строка 2 «медь» …"), naming the first few; nothing when
// every material is known.
std::optional<std::string> UnknownMaterialNote(const CalcTable& table);

}  // namespace gascalc
