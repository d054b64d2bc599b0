#include "CellColours.h"

#include "CalcTypes.h"

namespace gascalc::ui {

CellFill CellColour(std::string_view text, int col, bool current) {
  if (current) return CellFill::Yellow;
  if (text.empty()) return col >= ColStartPressure ? CellFill::Red : CellFill::Silver;
  if (text == BlankMarker && col <= ColDiameter) return CellFill::Silver;
  return CellFill::None;
}

}  // namespace gascalc::ui
