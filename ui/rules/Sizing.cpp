#include "Sizing.h"

#include <numeric>

namespace gascalc::ui {

int ColumnWidthSum() {
  return std::accumulate(ColumnWidths.begin(), ColumnWidths.end(), 0);
}

int FittedGridWidth(int gridCrowded) {
  return ColumnWidthSum() + (gridCrowded ? 32 : 10);
}

int FittedGridHeight(int rowCount) {
  int height = RowHeight;  // the header row, counted a second time
  for (int row = 0; row < rowCount; ++row) height += RowHeight + 1;
  return height - 15;
}

int GridRoom(int windowHeight, int gridHeight) {
  return windowHeight - gridHeight - GridTop - LegendHeight - 110;
}

int WindowWidthForGrid(int gridWidth) {
  return GridLeft + gridWidth + 25;
}

int WindowGrowthForGrid(int gridHeight, int legendTop) {
  const int overlap = GridTop + gridHeight - legendTop;
  return overlap > 0 ? overlap : 0;
}

}  // namespace gascalc::ui
