/*
 * Fills a table row by row from a fixed-seed generator, leaving the end pressures for a later
 * recalculation.
 */
#include "Network.h"

#include <random>
#include <string>

#include "PipeCatalogue.h"

namespace gascalc::bench {

CalcTable MakeNetwork(int rows) {
  std::mt19937 rng(42);
  const char* flows[] = {"5", "12,5", "40", "100", "250"};
  const char* lengths[] = {"10", "35,5", "120", "400"};
  CalcTable table;
  table.ResetToStartUp();
  // Must follow the reset, which writes the headings for no category.
  table.SetCategoryHeaders(NetworkCategory::High);
  table.SetRowCount(rows + 1);
  for (int row = 1; row <= rows; ++row) {
    // Row 3 draws 1, 2 or 3, never its own end node 4, so no loop can form.
    const int start = std::uniform_int_distribution<int>(1, row)(rng);
    table.SetCell(ColNo, row, std::to_string(row));
    table.SetCell(ColStartNode, row, std::to_string(start));
    table.SetCell(ColEndNode, row, std::to_string(row + 1));
    table.SetCell(ColFlow, row, flows[rng() % 5]);
    table.SetCell(ColLength, row, lengths[rng() % 4]);
    table.SetCell(ColMaterial, row, std::string(MaterialNames[rng() % 3]));
    table.SetCell(ColDiameter, row, std::string(SteelDiameters[5 + rng() % 9]));
  }
  table.SetCell(ColStartPressure, 1, "0,6");
  // The highest node in use: 11 for 10 rows.
  table.SetNodeCounter(rows + 1);
  return table;
}

}  // namespace gascalc::bench
