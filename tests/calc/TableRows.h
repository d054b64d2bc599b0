#pragma once

#include <array>
#include <initializer_list>
#include <string>

#include "CalcTable.h"

namespace gascalc::testing {

// Columns 1..8 of one data row.
using RowTexts = std::array<std::string, 8>;

// A table with start-up headers and the given data rows, numbered 1, 2, ...
inline CalcTable MakeTable(std::initializer_list<RowTexts> rows) {
  CalcTable table;
  table.ResetToStartUp();
  table.SetRowCount(static_cast<int>(rows.size()) + 1);
  int row = 1;
  for (const auto& texts : rows) {
    table.SetCell(ColNo, row, std::to_string(row));
    for (int col = 1; col < ColCount; ++col) table.SetCell(col, row, texts[col - 1]);
    ++row;
  }
  return table;
}

// The same with the pressure headers of a category.
inline CalcTable MakeTable(NetworkCategory category, std::initializer_list<RowTexts> rows) {
  CalcTable table = MakeTable(rows);
  table.SetCategoryHeaders(category);
  return table;
}

}  // namespace gascalc::testing
