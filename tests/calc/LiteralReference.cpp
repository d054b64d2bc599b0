#include "LiteralReference.h"

#include <string>

#include "Segment.h"

namespace gascalc::reference {
namespace {

bool IsValue(std::string_view text) {
  return text != "" && text != " " && text != "0";
}

bool IsComplete(const CalcTable& table, int row) {
  for (int col = 1; col <= 7; ++col) {
    if (!IsValue(table.Cell(col, row))) return false;
  }
  return true;
}

}  // namespace

void PropagatePressures(CalcTable& table) {
  for (int a = 1; a <= table.RowCount() - 1; ++a) {
    for (int k = 1; k <= a; ++k) {
      if (table.Cell(2, k) == table.Cell(1, a)) table.SetCell(7, a, table.Cell(8, k));
      if (table.Cell(1, a) == table.Cell(1, 1)) table.SetCell(7, a, table.Cell(7, 1));
    }
  }
}

void RecalcTable(CalcTable& table, const PassSettings& settings) {
  const int n = table.RowCount() - 1;
  if (n <= 0) return;
  for (int r = 1; r <= n; ++r) {
    if (IsComplete(table, r)) {
      const std::string text = CalcSegment({table.Cell(6, r), table.Cell(3, r), table.Cell(4, r),
                                            table.Cell(7, r), table.Cell(5, r)},
                                           settings, r);
      table.SetCell(8, r, text);
      PropagatePressures(table);
    } else {
      table.SetCell(8, r, "");
    }
  }
}

}  // namespace gascalc::reference
