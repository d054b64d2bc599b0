#pragma once

#include <string_view>

namespace gascalc::ui {

// The colour a cell is painted over the grid's own drawing: yellow for the
// current cell, silver for an input still missing (empty, or the blank
// marker of a saved file), red for a result still missing.
enum class CellFill { None, Silver, Red, Yellow };
CellFill CellColour(std::string_view text, int col, bool current);

}  // namespace gascalc::ui
