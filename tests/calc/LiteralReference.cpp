#include "LiteralReference.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The unrounded pressures that travel with the texts of columns 7 and 8
// while a pass runs: a text the pass wrote as a row's result stands for the
// pressure it was rounded from, and a copy of it for the same; every other
// text stands for none (NaN).
struct Carried {
  std::vector<double> start;
  std::vector<double> end;
};

void Propagate(CalcTable& table, Carried* carried) {
  for (int a = 1; a <= table.RowCount() - 1; ++a) {
    for (int k = 1; k <= a; ++k) {
      if (table.Cell(2, k) == table.Cell(1, a)) {
        table.SetCell(7, a, table.Cell(8, k));
        if (carried) carried->start[a] = carried->end[k];
      }
      if (table.Cell(1, a) == table.Cell(1, 1)) {
        table.SetCell(7, a, table.Cell(7, 1));
        if (carried) carried->start[a] = carried->start[1];
      }
    }
  }
}

}  // namespace

void PropagatePressures(CalcTable& table) {
  Propagate(table, nullptr);
}

void RecalcTable(CalcTable& table, const PassSettings& settings) {
  const int n = table.RowCount() - 1;
  if (n <= 0) return;
  Carried carried{std::vector<double>(n + 1, kNone), std::vector<double>(n + 1, kNone)};
  for (int r = 1; r <= n; ++r) {
    if (IsComplete(table, r)) {
      const std::optional<GaugePressure> start =
          std::isnan(carried.start[r]) ? std::nullopt
                                       : std::optional(GaugePressure{carried.start[r]});
      const SegmentDetails details =
          CalcSegmentDetails({table.Cell(6, r), table.Cell(3, r), table.Cell(4, r),
                              table.Cell(7, r), table.Cell(5, r)},
                             settings, r, start);
      table.SetCell(8, r, details.text);
      carried.end[r] =
          details.end && details.text != NoPressureMarker && details.text != NoiseMarker
              ? details.end->value
              : kNone;
      Propagate(table, &carried);
    } else {
      table.SetCell(8, r, "");
      carried.end[r] = kNone;
    }
  }
}

}  // namespace gascalc::reference
